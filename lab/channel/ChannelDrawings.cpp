/*
 * Paints the equaliser plot, the FX badges, the effect icons and the track glyph from their
 * arguments alone, with no state kept between calls. The plot sends its grid, curve and band
 * handles through the same two coordinate mappings, so they line up at any size. The badge
 * function hands over to one of two private painters that share their text. Each painter sets its
 * own colours and fonts on the graphics context and does not restore the earlier ones.
 */
#include "lab/channel/ChannelDrawings.h"

#include "audio/effects/ChannelEqDsp.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"

#include <cmath>

namespace marrowick::lab
{
namespace
{
const juce::Colour plotBackground { 0xFF141617 }, plotGrid { 0xFF262A2B }, plotZero { 0xFF3A3E3F },
    bypassedCurve { 0xFF6C7171 }, plotLabel { 0xFF8E9392 }, handleColour { 0xFFE9E7E2 };

// Paired by index with the labels below, so an entry added to or removed from one must be matched
// in the other.
const double gridFrequencies[] = { 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000 };
const char* const gridLabels[] = { "20", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k" };
const int gridLevels[] = { -12, -6, 0, 6, 12 };
} // namespace

// Paints from back to front: background, grid, curve, then handles, so the handles stay visible on
// top of the curve.
void drawEqResponse (juce::Graphics& g, juce::Rectangle<float> bounds, const ChannelEq& eq, double sampleRate,
                     const EqPlotStyle& style)
{
    if (bounds.isEmpty())
        return;
    g.setColour (plotBackground);
    g.fillRoundedRectangle (bounds, style.large ? 10.0f : 6.0f);
    // The large plot leaves 40 pixels on the left for level labels and 26 at the bottom for
    // frequency labels, with 14 above and 16 on the right. The sizes are floored at zero, and a
    // plot with no area stops after the background.
    const auto plot = style.large ? juce::Rectangle<float> (bounds.getX() + 40.0f, bounds.getY() + 14.0f,
                                                            std::max (bounds.getWidth() - 56.0f, 0.0f),
                                                            std::max (bounds.getHeight() - 40.0f, 0.0f))
                                  : bounds.reduced (8.0f);
    if (plot.isEmpty())
        return;
    const float left = plot.getX(), width = plot.getWidth(), centre = plot.getCentreY(), height = plot.getHeight();
    // Logarithmic from 20 Hz at the left edge to 20 kHz at the right, a ratio of 1000. In a plot
    // 300 wide, 200 Hz lies 100 pixels in, a third of the way.
    const auto xOf = [&] (double f) { return left + width * (float) (std::log (f / 20.0) / std::log (1000.0)); };
    // Levels beyond the range stick to the top or bottom edge. With a range of 12 and a height of
    // 100, +6 dB lies 25 pixels above the centre. The range must be above zero, because it is the
    // divisor.
    const auto yOf = [&] (double dB) {
        return centre - (float) (std::clamp (dB, -style.rangeDb, style.rangeDb) / style.rangeDb) * height / 2.0f;
    };
    g.setFont (visual::monoFont (style.large ? 10.0f : 8.0f));

    for (size_t i = 0; i < std::size (gridFrequencies); ++i)
    {
        const float x = xOf (gridFrequencies[i]);
        g.setColour (plotGrid);
        g.drawVerticalLine (juce::roundToInt (x), plot.getY(), plot.getBottom());
        if (style.large)
        {
            g.setColour (plotLabel);
            g.drawText (gridLabels[i], juce::Rectangle<float> (x - 20.0f, plot.getBottom() + 4.0f, 40.0f, 14.0f),
                        juce::Justification::centred, false);
        }
    }
    for (int level : gridLevels)
    {
        const float y = yOf (level);
        g.setColour (level == 0 ? plotZero : plotGrid);
        g.drawHorizontalLine (juce::roundToInt (y), left, plot.getRight());
        if (style.large)
        {
            g.setColour (plotLabel);
            // Only positive levels need a sign added: the labels read "+6", "0" and "-6".
            g.drawText ((level > 0 ? "+" : "") + juce::String (level), juce::Rectangle<float> (bounds.getX() + 4.0f, y - 7.0f, 32.0f, 14.0f),
                        juce::Justification::centredRight, false);
        }
    }

    juce::Path curve;
    // Samples every second pixel and clamps the last step to the right edge, so a width of 5 is
    // sampled at 0, 2, 4 and 5. The break is the loop's only way out.
    for (float x = 0.0f;; x += 2.0f)
    {
        const float cx = std::min (x, width);
        // The inverse of xOf: halfway across gives 20 times the square root of 1000, about 632 Hz.
        const double f = 20.0 * std::pow (1000.0, (double) (cx / std::max (width, 1.0f)));
        const float y = yOf (channelEqMagnitudeDb (eq, f, sampleRate));
        if (x == 0.0f)
            curve.startNewSubPath (left + cx, y);
        else
            curve.lineTo (left + cx, y);
        if (cx >= width)
            break;
    }
    const auto accent = visual::colour (visual::Role::orange);
    g.setColour (eq.on ? accent : bypassedCurve);
    g.strokePath (curve, juce::PathStrokeType (style.large ? 2.2f : 1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const float size = style.large ? 11.0f : 6.0f;
    // Reads four bands whatever the style, so `bands` must hold at least that many. A selectedBand
    // outside 0 to 3 highlights none.
    for (int b = 0; b < 4; ++b)
    {
        const auto& band = eq.bands[(size_t) b];
        // The floor of 1 Hz keeps zero and negative frequencies out of the logarithm. The handle
        // sits at the band's own gain, which need not lie on the combined curve.
        const auto square = juce::Rectangle<float> (size, size).withCentre ({ xOf (std::max (band.frequencyHz, 1.0)), yOf (band.gainDb) });
        g.setColour (b == style.selectedBand ? accent : handleColour);
        g.fillRect (square);
        if (style.large)
        {
            g.setColour (plotBackground);
            g.drawRect (square, 1.2f);
        }
    }
}

namespace
{
// Three inserts read "FX 3"; zero or fewer read "+ FX".
juce::String fxBadgeText (int insertCount)
{
    return insertCount > 0 ? "FX " + juce::String (insertCount) : juce::String ("+ FX");
}

void drawPillBadge (juce::Graphics& g, juce::Rectangle<float> bounds, int insertCount, bool anyBypassed, bool hovered)
{
    const auto accent = visual::colour (visual::Role::orange);
    // Half the height as the corner radius makes the ends full half circles.
    const float corner = bounds.getHeight() / 2.0f;
    g.setColour (juce::Colour (hovered ? 0xFF25282A : 0xFF17191A));
    g.fillRoundedRectangle (bounds, corner);
    g.setColour (insertCount > 0 ? accent : juce::Colour (0xFF6C7171));
    g.drawRoundedRectangle (bounds.reduced (0.5f), corner, 1.1f);
    g.setColour (insertCount > 0 ? accent : juce::Colour (0xFFD1D3D2));
    g.setFont (visual::uiFont (10.5f, juce::Font::bold));
    g.drawText (fxBadgeText (insertCount), bounds, juce::Justification::centred, false);
    // The small square inside the right end marks a bypassed insert, whatever the insert count
    // says.
    if (anyBypassed)
    {
        g.setColour (accent);
        g.fillRect (bounds.getRight() - 8.0f, bounds.getCentreY() - 2.0f, 4.0f, 4.0f);
    }
}

void drawOutlinedBadge (juce::Graphics& g, juce::Rectangle<float> box, int insertCount, bool eqOn, bool hover)
{
    if (box.isEmpty())
        return;
    g.setColour (juce::Colour (hover ? 0xFF5A5F5E : 0xFF3A3D3E));
    // Half of the one-pixel line falls on each side of its path, so the half-pixel inset keeps it
    // within the box.
    g.drawRoundedRectangle (box.reduced (0.5f), 4.0f, 1.0f);
    // The text is dimmed only when there are no inserts and the pointer is elsewhere.
    g.setColour (juce::Colour (insertCount == 0 && ! hover ? 0xFF8E9392 : 0xFFC9CBCA));
    g.setFont (visual::monoFont (9.0f, juce::Font::bold));
    g.drawText (fxBadgeText (insertCount), box, juce::Justification::centred, false);
    if (eqOn)
    {
        g.setColour (visual::colour (visual::Role::orange));
        g.fillEllipse (box.getRight() - 7.0f, box.getY() + 3.0f, 4.0f, 4.0f);
    }
}
} // namespace

// `marked` depends on the look: the outlined badge shows it as a round dot for an equaliser that
// is on, the pill as a square for a bypassed insert.
void drawFxBadge (juce::Graphics& g, juce::Rectangle<float> bounds, int insertCount, bool marked, bool hovered, FxBadgeLook look)
{
    if (look == FxBadgeLook::outlined)
        drawOutlinedBadge (g, bounds, insertCount, marked, hovered);
    else
        drawPillBadge (g, bounds, insertCount, marked, hovered);
}

// The icon is always 18 by 16 and centred, never scaled, so smaller bounds are overdrawn. An
// unrecognised type gets the zigzag of the last branch.
void drawEffectIcon (juce::Graphics& g, const juce::String& type, juce::Rectangle<float> bounds, juce::Colour colour)
{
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
        // Two waves of one and a half cycles each. The offset serves twice, as pixels downwards
        // and as phase in radians, so the second wave is shifted and not just a lower copy.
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
        // Four bars, each 22% of the full height shorter than the one before: 16, 12.48, 8.96 and
        // 5.44 pixels.
        for (int i = 0; i < 4; ++i)
        {
            const float lx = x + 2 + 4.6f * (float) i;
            p.startNewSubPath (lx, y + 16);
            p.lineTo (lx, y + 16 - (1.0f - 0.22f * (float) i) * 16.0f);
        }
    }
    else
    {
        p.startNewSubPath (x, y + 8);
        // Odd steps go up to 2 and even steps down to 14, three pixels apart, ending at the right
        // edge.
        for (int j = 1; j <= 6; ++j)
            p.lineTo (x + 3.0f * (float) j, y + (j % 2 == 1 ? 2.0f : 14.0f));
    }
    g.setColour (colour);
    g.strokePath (p, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// Positions and heights scale with the width alone, while the bounds' height only sets the centre
// line. At a width of 40 the marks are 2.2 pixels apart and the tallest is 13.6 high.
void drawTrackGlyph (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour colour, const TrackGlyphStyle& style)
{
    // Both tables need nine entries, one for each mark the loop draws.
    static const float heights[] = { 0.12f, 0.34f, 0.12f, 0.22f, 0.34f, 0.22f, 0.12f, 0.34f, 0.12f };
    static const float risingHeights[] = { 0.12f, 0.22f, 0.34f, 0.22f, 0.12f, 0.22f, 0.34f, 0.22f, 0.12f };
    const float w = bounds.getWidth();
    // Half the 1.2-pixel mark width, so that firstMark gives the first mark's centre instead of
    // its left edge.
    const float shift = style.centredMarks ? -0.6f : 0.0f;
    g.setColour (colour);
    for (int i = 0; i < 9; ++i)
    {
        const float h = (style.risingGroups ? risingHeights : heights)[i] * w;
        g.fillRect (bounds.getX() + style.firstMark * w + (float) i * 0.055f * w + shift, bounds.getCentreY() - h / 2.0f, 1.2f, h);
    }
}

juce::Colour trackGlyphInk()
{
    // At 85% opacity a little of the colour beneath shows through the marks.
    return juce::Colour (0xFF1B1C1C).withAlpha (0.85f);
}
} // namespace marrowick::lab
