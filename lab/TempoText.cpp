/*
 * Formats a tempo; the tolerance lets a rounding error such as 119.9999999999 print as "120".
 */
#include "lab/TempoText.h"

#include <cmath>

namespace marrowick::lab
{
juce::String tempoText (double bpm)
{
    return std::abs (bpm - std::round (bpm)) < 1.0e-9 ? juce::String (juce::roundToInt (bpm)) : juce::String (bpm, 1);
}
} // namespace marrowick::lab
