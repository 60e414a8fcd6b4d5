#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// What the session thread sleeps on between rounds. A command put on the queue, the stop, or a
// scripted clock that moved signals it; otherwise the thread sleeps for as long as it asks, which is
// until its next deadline. A signal given while the thread is not asleep ends its next sleep at once.
class SessionWakeUp
{
public:
    virtual ~SessionWakeUp() = default;

    virtual void signal() { event.signal(); }

    // Sleeps until signalled or `timeoutMs` passed; -1 sleeps until signalled.
    virtual void sleep (int timeoutMs) { event.wait (timeoutMs); }

private:
    juce::WaitableEvent event;
};
} // namespace marrowick
