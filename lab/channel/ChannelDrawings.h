#pragma once

#include "model/Project.h"

#include <juce_graphics/juce_graphics.h>

namespace marrowick::lab
{
// Drawings the channel views share: the EQ response plot (compact for the inspector, large with
// labels for the EQ editor), the FX badge, the effect-type icons and the track glyph.

struct EqPlotStyle
{
    double rangeDb = 18.0;
    bool large = false;
    int selectedBand = -1;  // drawn in the accent colour; -1 none
};
void drawEqResponse (juce::Graphics& g, juce::Rectangle<float> bounds, const ChannelEq& eq, double sampleRate,
                     const EqPlotStyle& style);

void drawFxBadge (juce::Graphics& g, juce::Rectangle<float> bounds, int insertCount, bool anyBypassed, bool hovered);

// The 18 × 16 icon of an effect type, centred in the bounds.
void drawEffectIcon (juce::Graphics& g, const juce::String& effectType, juce::Rectangle<float> bounds, juce::Colour colour);

void drawTrackGlyph (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour colour);
} // namespace marrowick::lab
