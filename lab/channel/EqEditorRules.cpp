/*
 * Converts pointer positions, wheel steps and typed text into EQ band values, and band values back
 * into plot points and field texts. GraphGeometry::of fixes the plot area, xOf and yOf place a
 * band in it, bandAt searches those points, and dragged runs the same mapping backwards. Graph
 * drags hold the gain to ±18 dB, while the gain field accepts ±24. Apart from setFieldValue, which
 * writes into the band it is given, results come back as new values.
 */
#include "lab/channel/EqEditorRules.h"

#include "lab/TimelineTexts.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab::eq
{
namespace
{


// The number at the start of the text (after any sign), 0 when there is none.
double leadingNumber (const juce::String& text)
{
    return text.trimStart().getDoubleValue();
}
} // namespace

juce::String bandName (int band)
{
    static const char* const names[] = { "LOW", "LOW-MID", "HIGH-MID", "HIGH" };
    return "B" + juce::String (band + 1) + timeline::nameSeparator + names[std::clamp (band, 0, bandCount - 1)];
}

juce::String bandKind (int band)
{
    return band == 0 || band == bandCount - 1 ? "SHELF" : "BELL";
}

ChannelEq withDefaultBands (ChannelEq eq)
{
    eq.bands = ChannelEq {}.bands;
    return eq;
}

double roundToStep (double value, double step)
{
    // The step must not be zero. With a step of 0.1, 3.14 becomes 31.4 steps, then 31, then 3.1.
    return std::round (value / step) * step;
}

GraphGeometry GraphGeometry::of (juce::Rectangle<float> area)
{
    // The margins are 40 left, 16 right, 14 above and 26 below, so a 400 × 200 area leaves a 344 ×
    // 160 plot. Sizes stop at zero in a small area, which isEmpty relies on.
    GraphGeometry g;
    g.left = area.getX() + 40.0f;
    g.width = std::max (std::max (area.getWidth() - 40.0f, 0.0f) - 16.0f, 0.0f);
    g.top = area.getY() + 14.0f;
    g.height = std::max (std::max (area.getHeight() - 14.0f, 0.0f) - 26.0f, 0.0f);
    return g;
}

float GraphGeometry::xOf (double frequencyHz) const
{
    // Logarithmic, with 20 Hz at the left edge and 20 kHz, 1000 times higher, at the right. 200 Hz
    // therefore lies a third of the way across. The tiny minimum keeps the logarithm finite for
    // zero or negative input, but the result is not clamped to the plot.
    return left + width * (float) (std::log (std::max (frequencyHz, 1.0e-6) / 20.0) / std::log (1000.0));
}

float GraphGeometry::yOf (double gainDb) const
{
    // +9 dB lies a quarter of the height above the centre. A gain beyond the range, which the
    // field allows, is drawn at the edge.
    return centreY() - (float) (std::clamp (gainDb, -graphRangeDb, graphRangeDb) / graphRangeDb) * height / 2.0f;
}

std::optional<EqBand> GraphGeometry::dragged (const EqBand& band, juce::Point<float> p) const
{
    // Both divisions below need a plot with some width and height.
    if (isEmpty())
        return std::nullopt;
    // Starting from a copy keeps the band's Q, which a graph drag does not change.
    EqBand b = band;
    const double t = std::clamp ((double) (p.x - left) / (double) width, 0.0, 1.0);
    // The inverse of xOf: halfway across gives about 632 Hz.
    b.frequencyHz = 20.0 * std::pow (1000.0, t);
    const double gain = (double) (centreY() - p.y) / ((double) height / 2.0) * graphRangeDb;
    b.gainDb = std::clamp (roundToStep (gain, 0.1), -graphRangeDb, graphRangeDb);
    return b;
}

int bandAt (const ChannelEq& eq, const GraphGeometry& geometry, juce::Point<float> p)
{
    int best = -1;
    // Starting at the hit radius makes a distance of exactly 16 px a miss.
    float bestDistance = bandHitRadius;
    for (int b = 0; b < bandCount; ++b)
    {
        const float d = geometry.pointOf (eq.bands[(size_t) b]).getDistanceFrom (p);
        // Strictly nearer only: an equal distance keeps the lower band.
        if (d < bestDistance)
        {
            best = b;
            bestDistance = d;
        }
    }
    return best;
}

double wheelQ (double q, float wheelDeltaY)
{
    // Each 0.25 of wheel movement is one factor of 1.25, so a Q of 1.00 goes to 1.25, or to 0.80
    // the other way.
    return std::clamp (roundToStep (q * std::pow (1.25, 4.0 * (double) wheelDeltaY), 0.01), 0.1, 18.0);
}

juce::String fieldTooltip (Field field)
{
    switch (field)
    {
        case Field::frequency: return "Frequency: drag up/down (Shift fine), double-click to type";
        case Field::gain: return "Gain: drag up/down (Shift fine), double-click to type";
        case Field::q: break;
    }
    return "Q (width): drag up/down, double-click to type";
}

juce::String fieldCaption (Field field)
{
    switch (field)
    {
        case Field::frequency: return "FREQ Hz";
        case Field::gain: return "GAIN dB";
        case Field::q: break;
    }
    return "Q";
}

juce::String formatField (Field field, double value)
{
    switch (field)
    {
        case Field::frequency:
            // Precision falls as the number grows: 440 stays 440, 1500 reads 1.50k and 12500 reads
            // 12.5k.
            if (value >= 10000.0)
                return juce::String (value / 1000.0, 1) + "k";
            if (value >= 1000.0)
                return juce::String (value / 1000.0, 2) + "k";
            return juce::String (juce::roundToInt (value));
        case Field::gain:
            return (value > 0.0 ? "+" : "") + juce::String (value, 1);
        case Field::q: break;
    }
    return juce::String (value, 2);
}

double dragField (Field field, double start, float deltaY, bool fine)
{
    switch (field)
    {
        case Field::frequency:
            // Frequency moves by ratio, an octave for every 60 px, or 400 px when fine, so 1000 Hz
            // dragged up 60 px becomes 2000.
            return std::clamp (start * std::pow (2.0, (double) deltaY / (fine ? 400.0 : 60.0)), 20.0, 20000.0);
        case Field::gain:
            // The start should be the value from before the drag and deltaY the whole distance.
            // Feeding back the rounded result per pixel would lose fine moves, as 0.02 dB rounds
            // away to nothing.
            return std::clamp (roundToStep (start + (double) deltaY * (fine ? 0.02 : 0.1), 0.1), -24.0, 24.0);
        case Field::q: break;
    }
    return std::clamp (roundToStep (start * std::pow (2.0, (double) deltaY / (fine ? 400.0 : 80.0)), 0.01), 0.1, 18.0);
}

std::optional<double> parseField (Field field, const juce::String& text)
{
    switch (field)
    {
        case Field::frequency:
        {
            const auto t = text.trim().toLowerCase();
            double v = leadingNumber (t);
            // A k anywhere in the text counts, so 2.5k and 2.5 kHz both give 2500.
            if (t.contains ("k"))
                v *= 1000.0;
            // Written as a negation so that NaN is refused too, which a test for v <= 0 would let
            // through.
            if (! (v > 0.0))
                return std::nullopt;
            return std::clamp (v, 20.0, 20000.0);
        }
        case Field::gain:
            // Zero is a valid gain, so the parsed value cannot tell a typed 0 from text without a
            // number. The digit check does.
            if (! text.containsAnyOf ("0123456789"))
                return std::nullopt;
            return std::clamp (leadingNumber (text), -24.0, 24.0);
        case Field::q: break;
    }
    auto t = text;
    while (t.isNotEmpty() && (t[0] == 'q' || t[0] == 'Q' || t[0] == ' '))
        t = t.substring (1);
    const double v = leadingNumber (t);
    if (! (v > 0.0))
        return std::nullopt;
    return std::clamp (v, 0.1, 18.0);
}

double fieldValue (const EqBand& band, Field field)
{
    return field == Field::frequency ? band.frequencyHz : field == Field::gain ? band.gainDb : band.q;
}

// The conditional yields the chosen member itself rather than a copy, so the assignment changes
// the band.
void setFieldValue (EqBand& band, Field field, double value)
{
    (field == Field::frequency ? band.frequencyHz : field == Field::gain ? band.gainDb : band.q) = value;
}

EditorLayout layoutEditor (int width, int height)
{
    EditorLayout l;
    const float W = (float) width, H = (float) height;
    const float hw = std::max (W - 28.0f, 0.0f);
    const float inner = std::max (H - 20.0f, 0.0f);
    const float hh = std::min (inner, 40.0f);
    const float R = inner - hh;
    l.header = { 14.0f, 10.0f, hw, hh };

    // A button that no longer fits keeps its width, centred on the room that is left.
    const auto placeButton = [&] (float right, float w) {
        const float room = right - 14.0f;
        const float x = room < w ? 14.0f + (room - w) / 2.0f : right - w;
        const float top = 10.0f + (hh - 30.0f) / 2.0f;
        return juce::Rectangle<float> (x, top, w, 30.0f).toNearestInt();
    };
    // The reset button must be placed first, since the EQ button is measured from its left edge.
    // At width 200 it starts at 102, leaving 80 px for the 96 px EQ button, which then starts at
    // 6.
    l.resetButton = placeButton (14.0f + hw, 84.0f);
    l.eqButton = placeButton ((float) l.resetButton.getX() - 8.0f, 96.0f);

    const float g1 = std::min (R, 10.0f);
    const float R1 = R - g1;
    // Takes the 92 px cards from the height before the graph, which gets what remains after a
    // further 10 px gap. At height 400 the graph runs from 60 to 288 and the cards from 298 to
    // 390.
    const float R2 = R1 - std::min (R1, 92.0f);
    const float gh = R2 - std::min (R2, 10.0f);
    l.graph = { 14.0f, 10.0f + hh + g1, hw, gh };

    const float cw = (hw - 30.0f) / 4.0f;
    // Three fields share a card after 8 px at each side and two 6 px gaps. At width 1000 a card is
    // 235.5 wide and a field about 69.
    const float f = std::max ((std::max (cw - 16.0f, 0.0f) - 12.0f) / 3.0f, 0.0f);
    for (int b = 0; b < bandCount; ++b)
    {
        const juce::Rectangle<float> card (14.0f + (float) b * (cw + 10.0f), l.graph.getY() + R2, std::max (cw, 0.0f), 92.0f);
        l.cards[(size_t) b] = card;
        for (int i = 0; i < 3; ++i)
            l.fields[(size_t) b][(size_t) i] = juce::Rectangle<float> (card.getX() + 8.0f + (float) i * (f + 6.0f), card.getY() + 32.0f, f, 28.0f)
                                                   .toNearestInt();
    }
    return l;
}
} // namespace marrowick::lab::eq
