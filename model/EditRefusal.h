#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::lab
{

// How an edit answers a refusal: a failed result with its one sentence.
[[nodiscard]] inline juce::Result refuse (const juce::String& sentence)
{
    return juce::Result::fail (sentence);
}

} // namespace marrowick::lab
