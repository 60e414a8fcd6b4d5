#pragma once

#include "model/Project.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>

namespace marrowick::lab::eq
{
// The channel EQ editor's numbers as plain values: the band names, the graph's mapping between
// points and bands, the fields' texts, drags and typed entries, the wheel's Q step and the layout.

inline constexpr int bandCount = 4;
inline constexpr double graphRangeDb = 18.0;
// A press farther than this from every band point hits no band.
inline constexpr float bandHitRadius = 16.0f;
// The wheel's steps become one final edit this long after the last one.
inline constexpr int wheelSettleMs = 450;

juce::String bandName (int band);   // "B1 · LOW" ...
juce::String bandKind (int band);   // "SHELF" or "BELL"
// Every band back to its default frequency, gain and Q; the on switch kept.
ChannelEq withDefaultBands (ChannelEq eq);

// Nearest multiple of the step, halves away from zero.
double roundToStep (double value, double step);

// The plot area inside a graph rectangle and the mapping between it and a band's values.
struct GraphGeometry
{
    float left = 0, top = 0, width = 0, height = 0;

    static GraphGeometry of (juce::Rectangle<float> graphArea);
    float centreY() const { return top + height / 2.0f; }
    bool isEmpty() const { return width <= 0.0f || height <= 0.0f; }
    float xOf (double frequencyHz) const;
    float yOf (double gainDb) const;
    juce::Point<float> pointOf (const EqBand& band) const { return { xOf (band.frequencyHz), yOf (band.gainDb) }; }
    // A graph drag at p: the frequency from 20 Hz to 20 kHz, the gain rounded to 0.1 within ±18 dB.
    // Nothing on an empty area, where no point could be placed.
    std::optional<EqBand> dragged (const EqBand& band, juce::Point<float> p) const;
};

// The band whose point is nearest to p and closer than 16 px (ties to the lower band), or -1.
int bandAt (const ChannelEq& eq, const GraphGeometry& geometry, juce::Point<float> p);

// The wheel's new Q: Q × 1.25^(4 × delta), rounded to 0.01, within 0.1 … 18.
double wheelQ (double q, float wheelDeltaY);

// The fields: text, vertical drag (deltaY px upwards, fine while Shift is held) and typed entry.
enum class Field
{
    frequency,
    gain,
    q
};
juce::String fieldTooltip (Field field);
juce::String fieldCaption (Field field);
juce::String formatField (Field field, double value);
double dragField (Field field, double start, float deltaY, bool fine);
std::optional<double> parseField (Field field, const juce::String& text);
double fieldValue (const EqBand& band, Field field);
void setFieldValue (EqBand& band, Field field, double value);

// The editor's rectangles for its size.
struct EditorLayout
{
    juce::Rectangle<float> header, graph;
    juce::Rectangle<int> eqButton, resetButton;
    std::array<juce::Rectangle<float>, bandCount> cards;
    std::array<std::array<juce::Rectangle<int>, 3>, bandCount> fields;
};
EditorLayout layoutEditor (int width, int height);
} // namespace marrowick::lab::eq
