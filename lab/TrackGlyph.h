#pragma once

#include <juce_graphics/juce_graphics.h>

namespace marrowick::lab
{
// The track glyph's marks (nine bars of a small waveform) over a track's colour, in 0xFF1B1C1C at
// 85 % opacity, inside `square` (the track circle, the drag tile's swatch, the stem drag image).
void paintTrackGlyphMarks (juce::Graphics& g, juce::Rectangle<float> square);

// The render card's waveform: the peaks as `count` vertical bars filling the area, each as high as
// the loudest peak of its share of the list (at least a hairline), centred on the area's middle.
void paintPeakBars (juce::Graphics& g, const std::vector<float>& peaks, juce::Rectangle<float> area, juce::Colour colour, int count);
} // namespace marrowick::lab
