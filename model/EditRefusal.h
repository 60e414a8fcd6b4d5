#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::lab
{

// How an edit answers a refusal: its one sentence goes into the error text and the answer is false.
inline bool refuse (juce::String& error, const juce::String& sentence)
{
    error = sentence;
    return false;
}

} // namespace marrowick::lab
