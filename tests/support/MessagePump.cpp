#include "support/MessagePump.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace juce
{
// The Linux message loop's own step (juce_linux_Messaging.cpp): dispatches one pending message or
// event source, or returns false at once when nothing is pending.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace qvtest
{
bool pumpMessagesUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
            if (condition())
                return true;
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        juce::Thread::sleep (5);
    }
}

void pumpMessagesFor (std::chrono::milliseconds duration)
{
    pumpMessagesUntil ([] { return false; }, duration);
}

bool pumpPostedMessages (std::chrono::milliseconds timeout)
{
    // Shared: the message may still be delivered after a wait that gave up.
    auto delivered = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });
    return pumpMessagesUntil ([&] { return delivered->load(); }, timeout);
}

bool pumpUntilWorkerIdle (const std::function<int()>& idleRounds, std::chrono::milliseconds timeout)
{
    const int seen = idleRounds();
    return pumpMessagesUntil ([&] { return idleRounds() > seen; }, timeout) && pumpPostedMessages (timeout);
}
} // namespace qvtest
