#pragma once

#include <chrono>
#include <functional>

namespace qvtest
{
// Runs the framework's message loop on the calling (message) thread until `condition` holds or the
// time is up; the program is built without modal loops, so tests drive the queue themselves.
bool pumpMessagesUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// Runs the message loop for the given time.
void pumpMessagesFor (std::chrono::milliseconds duration);
} // namespace qvtest
