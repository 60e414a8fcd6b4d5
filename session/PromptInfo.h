#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
inline constexpr int promptLimit = 1000;

// The prompt as the workbench counts and checks it: trimmed, its length in Unicode code points.
struct PromptInfo
{
    juce::String text;
    int length = 0;

    static PromptInfo of (const juce::String& prompt);

    juce::String counterText() const;       // "12 / 1000 characters"
    juce::String validationMessage() const; // empty, "Enter a prompt." or "Reduce prompt by N characters."
    juce::String statusText() const;        // the counter, with "  |  " and the message when there is one
};
} // namespace marrowick
