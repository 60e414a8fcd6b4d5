/*
 * Builds one path for the given effect type and strokes it in a single colour, with a zigzag for
 * types it does not know.
 */
#include "lab/effects/EffectIcon.h"

#include <cmath>

namespace marrowick::lab
{
void paintEffectIcon (juce::Graphics& g, const juce::String& type, juce::Rectangle<float> bounds, juce::Colour colour)
{
    // The size is fixed: larger bounds only move the icon, and smaller ones are overdrawn.
    const auto box = juce::Rectangle<float> (18.0f, 16.0f).withCentre (bounds.getCentre());
    const float x = box.getX(), y = box.getY();
    juce::Path p;
    if (type == "osken")
    {
        p.addTriangle (x + 9, y, x + 18, y + 16, x, y + 16);
    }
    else if (type == "stereo-filter")
    {
        p.startNewSubPath (x, y + 5);
        p.lineTo (x + 9, y + 5);
        p.quadraticTo (x + 13, y + 2, x + 18, y + 16);
    }
    else if (type == "chorus")
    {
        // The offset serves twice, as pixels down and as radians of phase, so the second wave is
        // both lower and shifted. Each runs one and a half cycles over 18 px.
        for (float offset : { 0.0f, 3.5f })
        {
            p.startNewSubPath (x, y + 6 + offset);
            for (int o = 0; o <= 18; ++o)
                p.lineTo (x + (float) o,
                          y + 6 + offset - 4.0f * std::sin ((float) o / 18.0f * juce::MathConstants<float>::twoPi * 1.5f + offset));
        }
    }
    else if (type == "reverb")
    {
        p.startNewSubPath (x + 2, y + 16);
        p.lineTo (x + 2, y);
        p.startNewSubPath (x + 5, y + 16);
        p.quadraticTo (x + 6, y + 3, x + 18, y + 16);
    }
    else if (type == "delay")
    {
        for (int i = 0; i < 4; ++i)
        {
            const float lx = x + 2 + 4.6f * (float) i;
            p.startNewSubPath (lx, y + 16);
            // Each tap loses 22 percent of the full height: 16, 12.5, 9 and 5.4 px, all standing
            // on the bottom edge.
            p.lineTo (lx, y + 16 - (1.0f - 0.22f * (float) i) * 16.0f);
        }
    }
    else
    {
        p.startNewSubPath (x, y + 8);
        // Odd points sit at 2 and even ones at 14, swinging around the start at 8.
        for (int j = 1; j <= 6; ++j)
            p.lineTo (x + 3.0f * (float) j, y + (j % 2 == 1 ? 2.0f : 14.0f));
    }
    g.setColour (colour);
    g.strokePath (p, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace marrowick::lab
