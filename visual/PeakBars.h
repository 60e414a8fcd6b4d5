#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace marrowick
{
// Where bar `index` of `count` lies when `peakCount` peaks are drawn into `area`, and the peak it takes.
struct PeakBar
{
    juce::Rectangle<float> bounds;
    size_t peakIndex = 0;
};
PeakBar peakBar (const std::vector<float>& peaks, juce::Rectangle<float> area, int count, int index);

// Draws the peaks as `count` bars centred on the area's middle (count below 1: one bar per
// peak); a zero peak still draws a 1-pixel bar. Nothing for an empty list.
void drawPeakBars (juce::Graphics& g, const std::vector<float>& peaks, juce::Rectangle<float> area,
                   juce::Colour colour, int count = 0);
} // namespace marrowick
