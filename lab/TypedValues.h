#pragma once

#include "core/Outcome.h"

#include <cstdint>

namespace marrowick::lab
{
// Values the user types into the LAB's boxes, read the way the boxes promise.

// A fade box: only the digits and points count ("1,5" reads as 15), the value is milliseconds and
// nothing is negative. The count is checked against `longestFrames` before it becomes frames, so
// that an absurd text is refused with the fade rule's sentence instead of overflowing.
Outcome<int64_t> typedFadeFrames (const juce::String& text, int32_t sampleRate, int64_t longestFrames);

// The pan entry: "L" n is -n/100, "R" n is n/100, "C" is centre, any other text n/100; rounded
// to 0.01 and kept within -1 to 1.
double typedPan (const juce::String& text);
} // namespace marrowick::lab
