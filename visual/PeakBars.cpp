/*
 * Spreads a list of peaks over a row of bars, each bar showing one picked peak rather than an
 * average.
 */
#include "visual/PeakBars.h"

namespace marrowick
{
// The list must not be empty, since size - 1 would wrap around; drawPeakBars returns before that
// can happen.
PeakBar peakBar (const std::vector<float>& peaks, juce::Rectangle<float> area, int count, int index)
{
    const auto size = peaks.size();
    if (count < 1)
        count = (int) size;
    PeakBar bar;
    // Ten peaks in four bars use peaks 0, 2, 5 and 7; with more bars than peaks, peaks repeat.
    bar.peakIndex = std::min ((size_t) ((double) index * (double) size / (double) count), size - 1);
    const float step = area.getWidth() / (float) count;
    const float height = std::max (area.getHeight() * peaks[bar.peakIndex], 1.0f);
    const float width = std::max (0.8f, 0.53f * step);
    bar.bounds = { area.getX() + (float) index * step, area.getCentreY() - height / 2.0f, width, height };
    return bar;
}

void drawPeakBars (juce::Graphics& g, const std::vector<float>& peaks, juce::Rectangle<float> area,
                   juce::Colour colour, int count)
{
    if (peaks.empty())
        return;
    if (count < 1)
        count = (int) peaks.size();
    g.setColour (colour);
    for (int i = 0; i < count; ++i)
        g.fillRect (peakBar (peaks, area, count, i).bounds);
}
} // namespace marrowick
