/*
 * Trims a prompt, measures it and words the counter and the message that go with its length.
 */
#include "session/PromptInfo.h"

namespace marrowick
{
PromptInfo PromptInfo::of (const juce::String& prompt)
{
    PromptInfo info;
    info.text = prompt.trim();
    info.length = info.text.length(); // the framework's strings count code points
    return info;
}

juce::String PromptInfo::counterText() const
{
    return juce::String (length) + " / " + juce::String (promptLimit) + " characters";
}

juce::String PromptInfo::validationMessage() const
{
    // Blank input lands here too, as trimming leaves it with length 0.
    if (length == 0)
        return "Enter a prompt.";
    // 1000 passes; 1012 asks for 12 fewer.
    if (length > promptLimit)
        return "Reduce prompt by " + juce::String (length - promptLimit) + " characters.";
    return {};
}

juce::String PromptInfo::statusText() const
{
    const auto message = validationMessage();
    return message.isEmpty() ? counterText() : counterText() + "  |  " + message;
}
} // namespace marrowick
