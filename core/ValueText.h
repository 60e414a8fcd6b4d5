#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace marrowick
{
// A number as the LAB views show it: whole numbers as integers (3, -12, 100), others with at
// most three decimals and no trailing zeros (1.5, 0.25, 2.125).
juce::String formatNumber (double value);

// A time position as m:ss.mmm (mm:ss.mmm with padMinutes), rounded to the nearest millisecond;
// negative positions show as 0:00.000.
juce::String formatTime (int64_t frames, int64_t sampleRate, bool padMinutes);
} // namespace marrowick
