#pragma once

#include "session/GenerationOptions.h"

namespace marrowick
{
// A length the engine makes: finite and within 0.1..120 seconds.
bool withinGenerationLength (double seconds);

// The length the recipe will produce, and in `message` why it is not allowed (empty when it is).
double validateDuration (const GenerationOptions& options, double freeDurationSec, juce::String& message);

// A locked seed text: 1 to 19 digits, at most the largest 64-bit integer.
bool isValidSeedText (const juce::String& text);
} // namespace marrowick
