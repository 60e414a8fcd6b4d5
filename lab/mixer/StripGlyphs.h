#pragma once

#include <juce_graphics/juce_graphics.h>

namespace marrowick::lab
{
// The small drawings of a mixer strip.

// The track glyph, a row of waveform strokes inside the channel's colour dot `square`.
void paintTrackGlyph (juce::Graphics& g, juce::Rectangle<float> square);
// The effects badge: "+ FX" without inserts, else "FX " + the count; a dot while the channel EQ
// is on; brighter under the pointer.
void paintEffectsBadge (juce::Graphics& g, juce::Rectangle<float> box, int insertCount, bool eqOn, bool hover);
} // namespace marrowick::lab
