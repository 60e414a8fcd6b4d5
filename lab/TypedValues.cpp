/*
 * Parses typed fade lengths and pan positions. A fade that is too long is refused with a message,
 * while a pan always yields a value in range.
 */
#include "lab/TypedValues.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{
Outcome<int64_t> typedFadeFrames (const juce::String& text, int32_t sampleRate, int64_t longestFrames)
{
    const auto digits = text.retainCharacters ("0123456789.");
    const auto ms = std::max (0.0, digits.getDoubleValue());
    // At 48000 Hz, "250 ms" becomes 12000 frames.
    const auto frames = std::round ((double) sampleRate * ms / 1000.0);
    // Compared as doubles first: only a count within the clip is ever converted.
    if (! std::isfinite (frames) || frames > (double) std::max<int64_t> (longestFrames, 0))
        return Outcome<int64_t>::failure ("Fades cannot be longer than the clip.");
    return Outcome<int64_t>::success ((int64_t) frames);
}

double typedPan (const juce::String& text)
{
    const auto t = text.trim().toUpperCase();
    double pan = 0.0;
    if (t.startsWith ("L"))
        pan = -t.substring (1).trim().getDoubleValue() / 100.0;
    else if (t.startsWith ("R"))
        pan = t.substring (1).trim().getDoubleValue() / 100.0;
    else if (t.startsWith ("C"))
        pan = 0.0;
    else
        pan = t.getDoubleValue() / 100.0;
    // An infinite result becomes centre, where the clamp alone would put it at one end; the clamp
    // would also pass NaN on.
    if (! std::isfinite (pan))
        pan = 0.0;
    // "L 33.4" gives -0.33, and "R 250" stops at 1.
    return std::clamp (std::round (pan * 100.0) / 100.0, -1.0, 1.0);
}
} // namespace marrowick::lab
