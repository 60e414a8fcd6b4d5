/*
 * Draws a peak list of any length as a fixed number of rounded bars.
 */
#include "lab/RenderCardWaveform.h"

#include <algorithm>

namespace marrowick::lab
{
void paintPeakBars (juce::Graphics& g, const std::vector<float>& peaks, juce::Rectangle<float> area, juce::Colour colour, int count)
{
    if (count <= 0 || area.isEmpty())
        return;
    g.setColour (colour);
    const auto slot = area.getWidth() / (float) count;
    const auto n = peaks.size();
    for (int i = 0; i < count; ++i)
    {
        float level = 0.0f;
        // Ten peaks in four bars give the shares 0-1, 2-4, 5-6 and 7-9. With fewer peaks than
        // bars, `from + 1` still gives each bar one peak, so neighbours repeat it; an empty list
        // leaves hairlines.
        const auto from = n * (size_t) i / (size_t) count, to = std::max (from + 1, n * (size_t) (i + 1) / (size_t) count);
        for (auto k = from; k < to && k < n; ++k)
            level = std::max (level, std::clamp (peaks[k], 0.0f, 1.0f));
        const auto height = std::max (1.0f, level * area.getHeight());
        g.fillRoundedRectangle (area.getX() + slot * (float) i + slot * 0.2f, area.getCentreY() - height / 2.0f, slot * 0.6f, height,
                                slot * 0.2f);
    }
}
} // namespace marrowick::lab
