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

// Runs the message loop until every message posted before the call has been delivered: the queue
// delivers in order, so a message posted now comes after them. False when it does not come in time.
bool pumpPostedMessages (std::chrono::milliseconds timeout = std::chrono::seconds (10));

// Runs the message loop until a worker thread's count of idle rounds (rounds that found no work,
// counted where the worker takes its work) passes its value now, and then until the messages
// posted so far are delivered: what the worker was asked before the call has then been done and
// its results delivered. For asserting that a result did not come.
bool pumpUntilWorkerIdle (const std::function<int()>& idleRounds,
                          std::chrono::milliseconds timeout = std::chrono::seconds (10));
} // namespace qvtest
