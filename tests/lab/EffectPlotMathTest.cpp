/*
 * Checks the numbers behind the effect plots: transfer curve, echo bars, filter handle, decay
 * marker and titles. A test takes a type's default values, changes some by id and compares the
 * result with a value worked out by hand. Within a test the changes add up, so the order of the
 * set calls matters. Missing values, a missing tempo and plots too small to draw in are covered as
 * well.
 */
#include "lab/effects/EffectPlotMath.h"

#include <gtest/gtest.h>

using namespace marrowick::lab;

namespace
{
// Uses the catalogue's defaults, so the expected numbers below hold only as long as those defaults
// do.
PlotParams defaults (const char* type, double tempo = 120.0)
{
    return { type, findEffectType (type)->defaultParameters(), 44100, tempo };
}

void set (PlotParams& p, const char* id, float v)
{
    p.values.at ((size_t) findEffectType (p.effectType)->paramIndex (id)) = v;
}
} // namespace

TEST (EffectPlotMath, DynamicsTransferFollowsThresholdKneeAndMode)
{
    auto p = defaults ("osken");  // threshold -18, ratio 4, knee 6, drive 0, mix 1, output 0, auto makeup on
    EXPECT_FLOAT_EQ (transferDb (p, -30.0f), -30.0f);
    // In the middle of the knee the reduction is (1 - 1/4) * 3² / (2 * 6) = 0.5625 dB. Above the
    // knee the ratio applies in full: -18 + 18 / 4 = -13.5.
    EXPECT_NEAR (transferDb (p, -18.0f), -18.5625f, 1e-4f);
    EXPECT_NEAR (transferDb (p, 0.0f), -13.5f, 1e-4f);
    set (p, "autoMakeup", 0.0f);
    set (p, "makeupDb", 3.0f);
    EXPECT_NEAR (transferDb (p, -30.0f), -27.0f, 1e-4f);  // makeup applies below the knee too
    set (p, "mode", 4.0f);
    EXPECT_NEAR (transferDb (p, 0.0f), -1.0f, 1e-4f);  // the ceiling
    // The 3 dB of makeup is still set but does not count in mode 4, or this would be -27.
    EXPECT_NEAR (transferDb (p, -30.0f), -30.0f, 1e-4f);
    set (p, "mode", 0.0f);
    set (p, "mix", 0.0f);
    // Fully dry, the curve also leaves out the makeup gain, which belongs to the wet path.
    EXPECT_NEAR (transferDb (p, -12.0f), -12.0f, 1e-4f);  // all dry
    set (p, "mix", 1.0f);
    set (p, "outputDb", -200.0f);
    EXPECT_NEAR (transferDb (p, -12.0f), -120.0f, 1e-3f);  // never below the floor
}

TEST (EffectPlotMath, DelayTimeEchoesAndGrid)
{
    auto p = defaults ("delay");  // sync on, 1/8D, feedback 0.35, mix 0.3
    EXPECT_DOUBLE_EQ (delayTimeMs (p), 375.0);
    // The span covers eight and a half delay times, here 3187.5 ms, whatever the feedback.
    EXPECT_DOUBLE_EQ (echoSpanMs (p), 8.5 * 375.0);
    EXPECT_DOUBLE_EQ (echoGridStepMs (echoSpanMs (p)), 500.0);
    // Bar n has the height 0.3 * 0.35^n. Bar 5 is about 0.0016 and is kept, bar 6 would be about
    // 0.0006 and ends the list.
    EXPECT_EQ (echoBars (p).size(), 6u);  // 0.35^6 x 0.3 < 0.001
    EXPECT_FALSE (echoBars (p)[1].lighter);
    EXPECT_EQ (plotTitle (p), juce::String::fromUTF8 ("ECHOES \xc2\xb7 1/8D \xc2\xb7 375 ms"));
    set (p, "pingPong", 1.0f);
    // With ping-pong on, odd bars are the lighter ones, which shows the echoes changing sides.
    EXPECT_TRUE (echoBars (p)[1].lighter);
    EXPECT_FALSE (echoBars (p)[2].lighter);
    EXPECT_TRUE (plotTitle (p).endsWith ("PING-PONG"));

    auto at = defaults ("delay", 128.5);
    EXPECT_NEAR (delayTimeMs (at), 0.75 * 60000.0 / 128.5, 1e-9);
    // Without this fallback a tempo of 0 would divide by zero.
    EXPECT_DOUBLE_EQ (delayTimeMs (defaults ("delay", 0.0)), 375.0);  // no tempo: 120 BPM
    set (at, "sync", 0.0f);
    set (at, "timeMs", 40.0f);
    EXPECT_DOUBLE_EQ (delayTimeMs (at), 40.0);
    EXPECT_DOUBLE_EQ (echoSpanMs (at), 340.0);
    EXPECT_EQ (plotTitle (at), juce::String::fromUTF8 ("ECHOES \xc2\xb7 40.0 ms"));
    // Without feedback the first echo still sounds, so the list holds one bar and is not empty.
    set (at, "feedback", 0.0f);
    EXPECT_EQ (echoBars (at).size(), 1u);

    EXPECT_EQ (echoGridStepMs (4001.0), 1000.0);
    EXPECT_EQ (echoGridStepMs (601.0), 200.0);
    // The limit belongs to the finer grid: 600 ms still gets steps of 100, 601 ms gets 200.
    EXPECT_EQ (echoGridStepMs (600.0), 100.0);
    EXPECT_EQ (echoTimeLabel (500.0), "500");
    EXPECT_EQ (echoTimeLabel (1500.0), "1.5 s");
    EXPECT_EQ (delayTimeText (281.25), "281.25");
    EXPECT_EQ (delayTimeText (62.5), "62.5");
}

TEST (EffectPlotMath, FilterHandleMapsToCutoffAndResonance)
{
    const auto area = plotArea (600.0f, 300.0f);
    // Margins of 42 px left, 30 top, 16 right and 26 bottom: 600 - 58 = 542 and 300 - 56 = 244.
    EXPECT_EQ (area, juce::Rectangle<float> (42.0f, 30.0f, 542.0f, 244.0f));
    // A drag may leave the plot, so positions outside are limited to its edges: 20 to 20000 Hz and
    // a resonance of 0 to 1.
    const auto top = filterHandleValues (area, { 1000.0f, -50.0f });
    ASSERT_TRUE (top.has_value());
    EXPECT_FLOAT_EQ (top->cutoffHz, 20000.0f);
    EXPECT_FLOAT_EQ (top->resonance, 1.0f);  // 30 dB is clamped to a gain of 25
    const auto bottom = filterHandleValues (area, { 0.0f, 400.0f });
    EXPECT_FLOAT_EQ (bottom->cutoffHz, 20.0f);
    EXPECT_FLOAT_EQ (bottom->resonance, 0.0f);  // -36 dB lies below 0.5
    // The handle drawn for values maps back to them.
    const auto at = filterHandlePosition (area, 2000.0f, 0.3f);
    const auto back = filterHandleValues (area, at);
    // The tolerances leave room for float rounding on the way to pixels and back.
    EXPECT_NEAR (back->cutoffHz, 2000.0f, 0.5f);
    EXPECT_NEAR (back->resonance, 0.3f, 1e-4f);
    // A plot with no room for its area takes no drag (and divides by nothing).
    EXPECT_FALSE (filterHandleValues (plotArea (200.0f, 60.0f), { 100.0f, 40.0f }).has_value());
    // The margins would leave 4 px of height in the check above and 2 px of width here, too little
    // to map a position to a value.
    EXPECT_FALSE (filterHandleValues (plotArea (60.0f, 300.0f), { 30.0f, 40.0f }).has_value());
    // 10 - 58 would be negative, so the width stops at 0.
    EXPECT_EQ (plotArea (10.0f, 10.0f).getWidth(), 0.0f);
}

TEST (EffectPlotMath, DecayKeyAndMarker)
{
    // Four decimals per value, then the rate. Values that round to the same four decimals share a
    // key, and a change of rate alone makes a new one.
    EXPECT_EQ (decayKey ({ 1.0f, 0.12345f }, 48000), "1.0000,0.1235,48000");
    EXPECT_NE (decayKey ({ 1.0f }, 44100), decayKey ({ 1.0f }, 48000));
    EXPECT_FALSE (decayMarkerSeconds ({ -61.0f, -70.0f }).has_value());
    EXPECT_FALSE (decayMarkerSeconds ({}).has_value());
    const auto t = decayMarkerSeconds ({ -3.0f, -20.0f, -59.0f, -65.0f, -80.0f });
    ASSERT_TRUE (t.has_value());
    // Entries are 20 ms apart and index 3 is the first below -60 dB: 3 * 0.02 = 0.06 s. An
    // envelope that starts below -60 dB, or an empty one, has no marker.
    EXPECT_DOUBLE_EQ (*t, 0.06);
}

TEST (EffectPlotMath, TitlesNameTheViewAndMode)
{
    const auto dot = juce::String::fromUTF8 (" \xc2\xb7 ");
    EXPECT_EQ (plotTitle (defaults ("osken")), "TRANSFER" + dot + "CLEAN");
    EXPECT_EQ (plotTitle (defaults ("stereo-filter")), "RESPONSE" + dot + "LOW PASS");
    EXPECT_EQ (plotTitle (defaults ("chorus")), "MODULATION" + dot + "0.50 Hz");
    EXPECT_EQ (plotTitle (defaults ("reverb")), "DECAY" + dot + "DUSKLINE");
    EXPECT_EQ (plotTitle (defaults ("distortion")), "TRANSFER" + dot + "TAPE");
    PlotParams missing { "reverb", {}, 44100, 120.0 };
    // "mix" is in the catalogue but the value list is empty, so the lookup has to check the list's
    // length as well as the id.
    EXPECT_EQ (missing.value ("mix"), 0.0f);
    EXPECT_EQ (missing.value ("nothing"), 0.0f);
    EXPECT_EQ (missing.text ("nothing"), "");
}
