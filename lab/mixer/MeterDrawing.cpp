/*
 * Draws channel levels in two styles, a segmented strip meter with peaks and clip lamp and a plain
 * pair of bars, plus the dB scale. Levels become heights through dbToFaderPosition, and the
 * scale's even steps of a seventh have to agree with that mapping for ticks and bars to line up.
 */
#include "lab/mixer/MeterDrawing.h"

#include "visual/Fonts.h"

#include <algorithm>
#include <array>

namespace marrowick::lab
{
namespace
{
constexpr float silent = -119.0f;
// 0 dB is the seventh of the eight evenly spaced scale labels, six steps of seven from the bottom.
constexpr float zeroPosition = 6.0f / 7.0f;

float levelY (float bottom, float h, float dB)
{
    return bottom - (float) dbToFaderPosition (dB) * h;
}
} // namespace

bool meterSegmentLit (float level, float y, float h, float segmentTop)
{
    // Segments are 4 pixels apart, so one lights once the level reaches its middle. A level at y
    // 20 lights the segment with top 20 (20 <= 22) but not the one with top 16 (20 > 18).
    return level > silent && levelY (y + h, h, level) <= segmentTop + 2.0f;
}

void paintSegmentedMeter (juce::Graphics& g, juce::Rectangle<float> meter, float regionBottom, const MeterState& state,
                          juce::Colour bar)
{
    const float x = meter.getX(), y = meter.getY(), w = meter.getWidth(), h = meter.getHeight();
    const float b = (w - 3.0f) / 2.0f;
    const float zeroY = y + h - zeroPosition * h;
    const std::array<float, 2> levels { state.levelLeft, state.levelRight };
    const std::array<float, 2> peaks { state.peakLeft, state.peakRight };
    for (size_t channel = 0; channel < 2; ++channel)
    {
        const float barX = channel == 0 ? x : x + b + 3.0f;
        // Runs from the bottom up. A height of 140 gives 35 segments; with 142 there are still 35,
        // and 2 pixels stay bare at the top.
        for (float s = y + h - 4.0f; s >= y - 0.5f; s -= 4.0f)
        {
            const bool lit = meterSegmentLit (levels[channel], y, h, s);
            g.setColour (! lit ? juce::Colour (meterUnlit) : s < zeroY ? juce::Colour (meterHot) : bar);
            g.fillRect (barX, s + 1.0f, b, 3.0f);
        }
        // Drawn after the segments so that the marker lies on top of them.
        if (peaks[channel] > silent)
        {
            g.setColour (juce::Colour (peaks[channel] > 0.0f ? meterHot : meterPeak));
            g.fillRect (barX, levelY (y + h, h, peaks[channel]) - 1.0f, b, 2.0f);
        }
        g.setColour (juce::Colour (0xFF8E9392));
        g.setFont (visual::monoFont (9.0f));
        g.drawText (channel == 0 ? "L" : "R", juce::Rectangle<float> (barX - 2.0f, regionBottom - 14.0f, b + 4.0f, 12.0f),
                    juce::Justification::centred, false);
    }
    g.setColour (juce::Colour (state.clipped ? meterHot : meterUnlit));
    // The lamp sits above the meter and must stay inside stripClipLampZone, since a meter step
    // repaints only the area that starts there.
    g.fillRoundedRectangle ({ x, y - 9.0f, w, 5.0f }, 1.5f);
}

void paintDbScale (juce::Graphics& g, juce::Rectangle<float> scale, bool wideStrip)
{
    static const std::array<juce::String, 8> labels { juce::String (juce::CharPointer_UTF8 ("-\xe2\x88\x9e")), "-36", "-24", "-18",
                                                      "-12", "-6", "0", "+6" };
    g.setFont (visual::monoFont (wideStrip ? 10.0f : 8.5f));
    for (size_t i = 0; i < labels.size(); ++i)
    {
        // On a scale 140 pixels high the labels are 20 pixels apart, with "0" 120 above the
        // bottom.
        const float y = scale.getBottom() - (float) i / 7.0f * scale.getHeight();
        g.setColour (juce::Colour (i == 6 ? 0xFFD1D3D2 : 0xFF8E9392));
        g.drawText (labels[i], juce::Rectangle<float> (scale.getX(), y - 6.0f, scale.getWidth() - 7.0f, 12.0f),
                    juce::Justification::centredRight, false);
        g.fillRect (scale.getRight() - 5.0f, y - 0.5f, 4.0f, 1.0f);
    }
}

void drawChannelMeter (juce::Graphics& g, juce::Rectangle<float> area, const MeterState* state, juce::Colour colour)
{
    const float b = std::max ((area.getWidth() - 3.0f) / 2.0f, 0.0f);
    const float bottom = area.getBottom(), h = area.getHeight();
    const float zeroY = bottom - zeroPosition * h;
    for (int channel = 0; channel < 2; ++channel)
    {
        const float barX = channel == 0 ? area.getX() : area.getX() + b + 3.0f;
        g.setColour (juce::Colour (meterUnlit));
        g.fillRoundedRectangle ({ barX, area.getY(), b, h }, 2.0f);
        // Without a state the unlit bars are still drawn.
        if (state == nullptr)
            continue;
        const float level = channel == 0 ? state->levelLeft : state->levelRight;
        if (! (level > silent))
            continue;
        const float topY = levelY (bottom, h, level);
        g.setColour (colour);
        // The channel colour stops at 0 dB and the hot colour fills the rest. With zeroY 20 and
        // topY 10, the colour covers 20 down to the bottom and the hot part 10 to 20.
        const float litTop = std::max (zeroY, topY);
        g.fillRoundedRectangle ({ barX, litTop, b, bottom - litTop }, 2.0f);
        if (topY < zeroY)
        {
            g.setColour (juce::Colour (meterHot));
            g.fillRect (juce::Rectangle<float> (barX, topY, b, zeroY - topY));
        }
    }
}
} // namespace marrowick::lab
