#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace marrowick::lab
{
// The render card's waveform: the peaks as `count` vertical bars filling the area, each as high as
// the loudest peak of its share of the list (at least a hairline), centred on the area's middle.
void paintPeakBars (juce::Graphics& g, const std::vector<float>& peaks, juce::Rectangle<float> area, juce::Colour colour, int count);
} // namespace marrowick::lab
