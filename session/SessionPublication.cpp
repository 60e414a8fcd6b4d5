/*
 * Posts copies of the session state to the listener on the message thread and counts messages, so
 * that a receiver can tell a new message from one it has seen.
 */
#include "session/SessionImpl.h"

namespace marrowick
{
void SessionController::Impl::publishView()
{
    if (state.userMessage != lastPublishedMessage)
    {
        lastPublishedMessage = state.userMessage;
        if (state.userMessage.isNotEmpty())
        {
            ++state.messageCounter;
            state.messageActivity = activity;
        }
    }

    // The delivery carries its own copies; it reaches the listener only while the session exists.
    env.postToMessageThread ([flag = alive, target = listener, copy = state]
                             {
                                 if (flag->load() && target)
                                     target (copy);
                             });
}

void SessionController::Impl::setUserMessage (const juce::String& text)
{
    // publishView sees no change when the same text is set again, so the repeat is counted here:
    // setting "X" twice raises the counter by two.
    if (text == lastPublishedMessage)
    {
        ++state.messageCounter;
        state.messageActivity = activity;
    }
    state.userMessage = text;
    publishView();
}

// Does not publish; the caller has to.
void SessionController::Impl::setFailure (const juce::String& code, const juce::String& message)
{
    state.failureCode = code;
    state.failureMessage = message;
    state.userMessage = message;
}
} // namespace marrowick
