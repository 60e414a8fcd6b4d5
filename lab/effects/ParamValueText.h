#pragma once

#include "model/EffectCatalogue.h"

#include <optional>

namespace marrowick::lab
{
// The text, slider mapping and typed entry of one effect parameter, shared by the parameter tiles,
// the plot's titles and the editor's notes.

// The value as the tiles show it ("35 %", "2.00 kHz", "375 ms", "+3.0 dB", "4.0 : 1", "ON").
juce::String formatParamValue (const ParamDescriptor& descriptor, float value);

// The names of the segments of a choice ("OFF", "ON" for an on/off parameter); empty for a
// continuous one.
juce::StringArray paramChoiceNames (const ParamDescriptor& descriptor);

// Slider position 0..1 of a value (logarithmic when the descriptor says so and its minimum is above
// 0); not clamped. The inverse maps a position back to a value.
float paramPosition (const ParamDescriptor& descriptor, float value);
float paramValueAtPosition (const ParamDescriptor& descriptor, float position);

// A horizontal drag of dx pixels on a tile of this width, begun at startValue: the new legal value.
// Shift slows it to 0.15 of the speed.
float dragParamValue (const ParamDescriptor& descriptor, float startValue, float dx, float tileWidth, bool fine);

// The segment a press at (x, y) on a choice tile of w x h with n segments hits, if any.
std::optional<int> choiceSegmentAt (int segments, float x, float y, float w, float h);

// What the typed-entry box starts with ("2000" for 2.00 kHz, "35" for 35 %, "-18.0" for -18.0 dB).
juce::String typedEntryStartText (const ParamDescriptor& descriptor, float value);

// The legal value of a typed text ("2.5k", "1 kHz", "50" as 50 % for a fraction, "-3 dB"); nothing
// when the text holds no digit. Out of range values are clamped.
std::optional<float> parseTypedEntry (const ParamDescriptor& descriptor, const juce::String& text);

// The shortest form of a number with up to six significant digits, no trailing zeros ("281.25").
juce::String shortestNumberText (double value);
} // namespace marrowick::lab
