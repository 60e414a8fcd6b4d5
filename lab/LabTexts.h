#pragma once

#include "model/Project.h"

namespace marrowick::lab
{
// Pieces of the LAB's status sentences.

// A time position of the project: m:ss.mmm.
juce::String timeText (const Project& project, int64_t frame);
// A position as the ruler reads it: bar.beat.tick with the bars ruler active, else the time.
juce::String positionText (const Project& project, int64_t frame);
// The value with exactly the given number of decimals (0: the nearest whole number).
juce::String fixedText (double value, int decimals);
// A fade curve name for reading: "equal-power" becomes "equal power".
juce::String curveText (const juce::String& curve);
} // namespace marrowick::lab
