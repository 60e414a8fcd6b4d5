#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::lab
{
// A tempo as the LAB writes it in its hints and notes: "120", "92.5" (no decimals when whole,
// else one).
juce::String tempoText (double bpm);
} // namespace marrowick::lab
