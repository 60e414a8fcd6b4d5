#pragma once

#include "model/EffectCatalogue.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

namespace marrowick::lab
{
// The numbers behind the effect plot: what it reads from one insert's parameter values and the
// geometry of its drawing area, as plain functions.

// One insert's values as the plot reads them.
struct PlotParams
{
    juce::String effectType;
    std::vector<float> values;  // catalogue order
    int sampleRate = 44100;
    double tempoBpm = 120.0;

    // The value of the parameter with this id; 0 when the type, the id or the value is missing.
    float value (const char* id) const;
    // Its value text; empty when the id is not in the catalogue.
    juce::String text (const char* id) const;
};

// The drawing area inside a plot of w x h: 42 px left, 16 right, 30 top, 26 bottom.
juce::Rectangle<float> plotArea (float w, float h);

// The delay's step in milliseconds: the synced division at the tempo (120 BPM when not above 0),
// else its free time.
double delayTimeMs (const PlotParams& p);
// That time as the title and the notes write it: one decimal below 100 ms, else the shortest form.
juce::String delayTimeText (double ms);

// The dynamics' static curve: output dB for an input dB.
float transferDb (const PlotParams& p, float inputDb);

// The plot's title line ("RESPONSE · LOW PASS", "ECHOES · 1/8D · 375 ms").
juce::String plotTitle (const PlotParams& p);

// One bar of the delay's echo train.
struct EchoBar
{
    int number = 0;      // 1 for the first echo
    double timeMs = 0.0;
    float levelDb = 0.0f;
    bool lighter = false;  // an even echo of a ping-pong delay
};
// The span of the echo view in ms (at least 200) and the bars that fall in it above -60 dB.
double echoSpanMs (const PlotParams& p);
std::vector<EchoBar> echoBars (const PlotParams& p);
// The spacing of the echo view's time lines for a span.
double echoGridStepMs (double spanMs);
// A time line's label: "1.5 s" from 1000 ms, "500" below.
juce::String echoTimeLabel (double ms);

// Cutoff and resonance for a handle at this point of the filter plot; nothing when the area is
// too small to hold a handle.
struct FilterHandleValues
{
    float cutoffHz = 2000.0f;
    float resonance = 0.0f;
};
std::optional<FilterHandleValues> filterHandleValues (juce::Rectangle<float> area, juce::Point<float> position);
// Where the handle of these values is drawn.
juce::Point<float> filterHandlePosition (juce::Rectangle<float> area, float cutoffHz, float resonance);

// The key of a reverb decay envelope: every value with four decimals and a comma, then the rate.
juce::String decayKey (const std::vector<float>& values, int sampleRate);
// The time at which the envelope (one value per 20 ms) last lies above -60 dB; nothing when never.
std::optional<double> decayMarkerSeconds (const std::vector<float>& envelope);
} // namespace marrowick::lab
