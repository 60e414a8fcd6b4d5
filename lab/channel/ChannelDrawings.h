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

// How an FX badge looks: the channel views' pill, or the quieter outlined box of the mixer strips
// and timeline headers, whose dot marks a channel EQ that is on.
enum class FxBadgeLook
{
    pill,
    outlined
};
// "+ FX" without inserts, else "FX " + the count. `marked` lights the pill's square (an insert is
// bypassed) or the outlined box's dot (the channel EQ is on); `hovered` brightens either.
void drawFxBadge (juce::Graphics& g, juce::Rectangle<float> bounds, int insertCount, bool marked, bool hovered,
                  FxBadgeLook look = FxBadgeLook::pill);

// The 18 × 16 icon of an effect type, centred in the bounds.
void drawEffectIcon (juce::Graphics& g, const juce::String& effectType, juce::Rectangle<float> bounds, juce::Colour colour);

// Where the track glyph's nine 1.2 px marks stand. The default is the channel views' glyph; the
// timeline, drag tile and stem image centre each mark on its position; the mixer strip's glyph
// starts further in and rises to the middle of each group of three.
struct TrackGlyphStyle
{
    float firstMark = 0.26f;     // the first mark's position, as a fraction of the width
    bool centredMarks = false;   // each mark centred on its position rather than starting there
    bool risingGroups = false;   // heights 0.12, 0.22, 0.34, 0.22, ... instead of 0.12, 0.34, 0.12, 0.22, ...

    static TrackGlyphStyle centred() { return { 0.26f, true, false }; }
    static TrackGlyphStyle mixerStrip() { return { 0.28f, true, true }; }
};
void drawTrackGlyph (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour colour, const TrackGlyphStyle& style = {});
// The glyph's marks over a track's colour: 0xFF1B1C1C at 85 % opacity.
juce::Colour trackGlyphInk();
} // namespace marrowick::lab
