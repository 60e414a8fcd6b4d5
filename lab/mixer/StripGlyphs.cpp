/*
 * Draws a strip's small marks straight into the caller's graphics context, which keeps the colour
 * and font set last.
 */
#include "lab/mixer/StripGlyphs.h"

#include "lab/TimelineColours.h"
#include "visual/Fonts.h"

namespace marrowick::lab
{
void paintTrackGlyph (juce::Graphics& g, juce::Rectangle<float> square)
{
    // Nine strokes across the middle half of the dot, tallest in the centre of each group of three.
    static constexpr float heights[] { 0.12f, 0.22f, 0.34f, 0.22f, 0.12f, 0.22f, 0.34f, 0.22f, 0.12f };
    const float side = square.getWidth();
    g.setColour (juce::Colour (0xFF1B1C1C).withMultipliedAlpha (0.85f));
    for (int j = 0; j < 9; ++j)
    {
        // Stroke centres run from 0.28 to 0.28 + 8 x 0.055 = 0.72 of the side, symmetric about the
        // middle. The 0.6 below is half the stroke width and puts each stroke on its centre.
        const float x = square.getX() + 0.28f * side + (float) j * 0.055f * side;
        const float h = heights[j] * side;
        g.fillRect (juce::Rectangle<float> (x - 0.6f, square.getCentreY() - h / 2.0f, 1.2f, h));
    }
}

void paintEffectsBadge (juce::Graphics& g, juce::Rectangle<float> box, int insertCount, bool eqOn, bool hover)
{
    if (box.isEmpty())
        return;
    g.setColour (juce::Colour (hover ? 0xFF5A5F5E : 0xFF3A3D3E));
    // Half a pixel in, the 1 px outline lies wholly inside the box.
    g.drawRoundedRectangle (box.reduced (0.5f), 4.0f, 1.0f);
    g.setColour (juce::Colour (insertCount == 0 && ! hover ? 0xFF8E9392 : 0xFFC9CBCA));
    g.setFont (visual::monoFont (9.0f, juce::Font::bold));
    g.drawText (insertCount == 0 ? juce::String ("+ FX") : "FX " + juce::String (insertCount), box, juce::Justification::centred,
                false);
    if (eqOn)
    {
        g.setColour (timeline::accentColour());
        g.fillEllipse (box.getRight() - 7.0f, box.getY() + 3.0f, 4.0f, 4.0f);
    }
}
} // namespace marrowick::lab
