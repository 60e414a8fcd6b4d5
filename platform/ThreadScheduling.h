#pragma once

#include <cstdint>

namespace marrowick::platform
{
// How the system schedules a thread (its class and priority), packed so that it can pass from one
// thread to another through an atomic. Zero is the system's ordinary scheduling.
using ThreadScheduling = std::uint64_t;

// The calling thread's scheduling. Takes no lock and allocates nothing, so the audio thread may ask.
ThreadScheduling currentThreadScheduling() noexcept;

// Gives the calling thread that scheduling; false when the system refuses it (a real-time class
// without the right to one), leaving the thread as it was.
bool adoptThreadScheduling (ThreadScheduling scheduling) noexcept;
} // namespace marrowick::platform
