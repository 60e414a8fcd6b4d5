/*
 * Turns effect parameter values into text and slider positions, and turns drags, presses and typed
 * text back into values or segments. A drag goes from value to position, moves there and comes
 * back, so equal distances cover equal ratios on a logarithmic scale. Drag and typed results both
 * leave through the descriptor's normalise, while the plain position mapping does not. No state is
 * kept between calls.
 */
#include "lab/effects/ParamValueText.h"

#include <cmath>
#include <cstdio>

namespace marrowick::lab
{
juce::String shortestNumberText (double value)
{
    char text[64];
    std::snprintf (text, sizeof (text), "%.6g", value);
    return juce::String (text);
}

juce::StringArray paramChoiceNames (const ParamDescriptor& d)
{
    if (d.kind == ParamKind::toggle)
        return { "OFF", "ON" };
    juce::StringArray names;
    for (const auto& c : d.choices)
        names.add (c);
    return names;
}

juce::String formatParamValue (const ParamDescriptor& d, float value)
{
    const double v = value;
    if (d.kind == ParamKind::choice)
    {
        if (d.choices.empty())
            return {};
        // The float is rounded to the nearest entry and held in range: with three choices, 1.6
        // gives entry 2 and so does 7.
        const auto index = juce::jlimit (0, (int) d.choices.size() - 1, (int) std::round (v));
        return d.choices[(size_t) index];
    }
    if (d.kind == ParamKind::toggle)
        return v >= 0.5 ? "ON" : "OFF";
    if (d.unit == "%")
        return juce::String ((int) std::nearbyint (v * 100.0)) + " %";  // ties to even
    if (d.unit == ": 1")
        return juce::String (v, 1) + " : 1";
    if (d.unit == "Hz")
    {
        if (v >= 1000.0)
            return juce::String (v / 1000.0, 2) + " kHz";
        if (v < 10.0)
            return juce::String (v, 2) + " Hz";
        return juce::String ((int) std::lround (v)) + " Hz";
    }
    if (d.unit == "ms")
        return (v < 10.0 ? juce::String (v, 1) : shortestNumberText (v)) + " ms";
    if (d.unit == "bit")
        return juce::String (v, 1) + " bit";
    if (d.unit == "dB")
        return (v > 0.0 ? "+" : "") + juce::String (v, 1) + " dB";
    return juce::String (v, 2);
}

float paramPosition (const ParamDescriptor& d, float value)
{
    // With min 20 and max 20000, a value of 200 sits at ln 10 / ln 1000, about 0.33. The check on
    // min keeps the divisions by it defined.
    if (d.logarithmic && d.min > 0.0f)
        return (float) (std::log ((double) value / d.min) / std::log ((double) d.max / d.min));
    return d.max > d.min ? (value - d.min) / (d.max - d.min) : 0.0f;
}

float paramValueAtPosition (const ParamDescriptor& d, float position)
{
    if (d.logarithmic && d.min > 0.0f)
        return (float) (d.min * std::pow ((double) d.max / d.min, (double) position));
    return d.min + (d.max - d.min) * position;
}

float dragParamValue (const ParamDescriptor& d, float startValue, float dx, float tileWidth, bool fine)
{
    const float speed = fine ? 0.15f : 1.0f;
    // Full travel is the tile width less 28 px, but at least 60: on a 128 px tile, 50 px move the
    // position by 0.5, or by 0.075 with fine.
    const float p = juce::jlimit (0.0f, 1.0f, paramPosition (d, startValue) + dx / std::max (tileWidth - 28.0f, 60.0f) * speed);
    return d.normalise (paramValueAtPosition (d, p));
}

std::optional<int> choiceSegmentAt (int segments, float x, float y, float w, float h)
{
    const float u = w - 16.0f;
    // On a tile 16 px wide or less no x passes this test, so the division by u below never meets
    // zero.
    if (segments <= 0 || ! (x >= 8.0f && x < std::max (u, 0.0f) + 8.0f && y >= h - 36.0f && y < h - 4.0f))
        return std::nullopt;
    return juce::jlimit (0, segments - 1, (int) ((x - 8.0f) / u * (float) segments));
}

juce::String typedEntryStartText (const ParamDescriptor& d, float value)
{
    // Whole hertz, since the displayed text for 2000 would lose its kHz at the space and read back
    // as 2.
    if (d.unit == "Hz")
        return juce::String ((int) std::lround (value));
    if (d.unit == "%")
        return juce::String ((int) std::lround (value * 100.0));
    return formatParamValue (d, value).upToFirstOccurrenceOf (" ", false, false);
}

std::optional<float> parseTypedEntry (const ParamDescriptor& d, const juce::String& typed)
{
    const auto text = typed.trim().toLowerCase();
    if (! text.containsAnyOf ("0123456789"))
        return std::nullopt;
    double v = text.getDoubleValue();  // the leading number; 0 when there is none
    if (text.endsWith ("k") || text.contains ("khz"))
        v *= 1000.0;
    if (d.unit == "%")
        v /= 100.0;
    return d.normalise (v);
}
} // namespace marrowick::lab
