/*
 * Checks how effect parameter values become text, how typed text becomes a value, and how drags
 * and presses on a tile become values or choices. The descriptors come from the real effect table,
 * so a changed range, unit or choice name there changes the numbers expected here. Formatting and
 * parsing run through tables of cases, while drags and segment presses are single calls with
 * worked pixel sizes. No state is shared between the tests.
 */
#include "lab/effects/ParamValueText.h"

#include <gtest/gtest.h>

using namespace marrowick::lab;

namespace
{
// Looks a descriptor up by effect type and parameter id. The type must be a known one. A negative
// index turns into a huge size_t, for which at() throws, so it can't quietly pick another
// parameter.
const ParamDescriptor& param (const char* type, const char* id)
{
    const auto* t = findEffectType (type);
    return t->params.at ((size_t) t->paramIndex (id));
}
} // namespace

TEST (ParamValueText, EachUnitHasItsText)
{
    struct Case
    {
        const char* type;
        const char* id;
        float value;
        const char* text;
    };
    // The format is chosen from the unrounded value: 9.96 ms is still below 10, so it keeps one
    // decimal and reads 10.0 ms, and 999.6 Hz is still below 1000, so it reads 1000 Hz and not
    // 1.00 kHz.
    const Case cases[] = {
        { "reverb", "mix", 0.349f, "35 %" },
        { "reverb", "mix", 0.125f, "12 %" },  // ties to even
        { "reverb", "mix", 0.135f, "14 %" },
        { "stereo-filter", "cutoffHz", 9.99f, "9.99 Hz" },
        { "stereo-filter", "cutoffHz", 10.0f, "10 Hz" },
        { "stereo-filter", "cutoffHz", 999.6f, "1000 Hz" },
        { "stereo-filter", "cutoffHz", 1000.0f, "1.00 kHz" },
        { "stereo-filter", "cutoffHz", 2000.0f, "2.00 kHz" },
        { "chorus", "rateHz", 0.5f, "0.50 Hz" },
        { "delay", "timeMs", 9.96f, "10.0 ms" },
        { "delay", "timeMs", 2.5f, "2.5 ms" },
        { "delay", "timeMs", 375.0f, "375 ms" },
        { "delay", "timeMs", 281.25f, "281.25 ms" },
        { "osken", "thresholdDb", 0.0f, "0.0 dB" },
        { "osken", "thresholdDb", 3.0f, "+3.0 dB" },
        { "osken", "thresholdDb", -18.0f, "-18.0 dB" },
        { "osken", "ratio", 4.0f, "4.0 : 1" },
        { "distortion", "bitDepth", 8.0f, "8.0 bit" },
        { "distortion", "tone", 0.5f, "0.50" },
        { "osken", "mode", 2.5f, "UP/DOWN MB" },  // halves away from zero
        { "osken", "mode", 9.0f, "LIMIT" },
        { "delay", "sync", 0.5f, "ON" },
        { "delay", "sync", 0.49f, "OFF" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (formatParamValue (param (c.type, c.id), c.value), juce::String (c.text)) << c.type << " " << c.id << " " << c.value;
}

TEST (ParamValueText, TypedEntryReadsUnitsAndClamps)
{
    struct Case
    {
        const char* type;
        const char* id;
        const char* typed;
        std::optional<float> value;
    };
    // Mix is typed in percent: 250 becomes 2.5 and is clamped to 1. The k multiplies before the
    // clamp, so 90k is 90000 and ends at 20000.
    const Case cases[] = {
        { "stereo-filter", "cutoffHz", "2.5k", 2500.0f },
        { "stereo-filter", "cutoffHz", "1 kHz", 1000.0f },
        { "stereo-filter", "cutoffHz", "  440 ", 440.0f },
        { "stereo-filter", "cutoffHz", "90k", 20000.0f },  // clamped, never refused
        { "stereo-filter", "cutoffHz", "3", 20.0f },
        { "reverb", "mix", "50", 0.5f },
        { "reverb", "mix", "250", 1.0f },
        { "osken", "thresholdDb", "-3 dB", -3.0f },
        { "osken", "thresholdDb", "abc", std::nullopt },
        { "osken", "thresholdDb", "", std::nullopt },
        { "osken", "thresholdDb", "x1", 0.0f },  // a digit, but no leading number: 0
    };
    for (const auto& c : cases)
    {
        const auto v = parseTypedEntry (param (c.type, c.id), c.typed);
        // Ends the test unless both sides agree, which makes the dereference of c.value below
        // valid whenever v holds a value.
        ASSERT_EQ (v.has_value(), c.value.has_value()) << c.typed;
        if (v.has_value())
            EXPECT_FLOAT_EQ (*v, *c.value) << c.typed;
    }
    // The entry starts from a bare number that parses back to the same value: 2000 rather than
    // 2.00 kHz, and 35 for a mix of 0.35.
    EXPECT_EQ (typedEntryStartText (param ("stereo-filter", "cutoffHz"), 2000.0f), "2000");
    EXPECT_EQ (typedEntryStartText (param ("reverb", "mix"), 0.35f), "35");
    EXPECT_EQ (typedEntryStartText (param ("osken", "thresholdDb"), -18.0f), "-18.0");
    EXPECT_EQ (typedEntryStartText (param ("osken", "ratio"), 4.0f), "4.0");
}

TEST (ParamValueText, LogDragsCoverTheRangeInSixtyPixelsOnNarrowTiles)
{
    const auto& cutoff = param ("stereo-filter", "cutoffHz");
    // From 20 Hz the 60 px are the whole range; from 440 or 2000 Hz they overshoot and the result
    // stops at the top.
    for (float start : { 20.0f, 440.0f, 2000.0f })
        for (float width : { 60.0f, 88.0f })
            EXPECT_FLOAT_EQ (dragParamValue (cutoff, start, 60.0f, width, false), 20000.0f) << start << " " << width;
    // With Shift the same 60 px move the position by 0.15.
    const float fine = dragParamValue (cutoff, 20.0f, 60.0f, 88.0f, true);
    EXPECT_NEAR (paramPosition (cutoff, fine), 0.15f, 1e-5f);
    // The range spans a factor of 1000 on a log scale, so position 0.15 is about 56.4 Hz.
    EXPECT_NEAR (fine, 20.0f * std::pow (1000.0f, 0.15f), 0.01f);
    // A wide tile divides by its track: 228 px of a 256 px tile is the whole range.
    EXPECT_FLOAT_EQ (dragParamValue (cutoff, 20.0f, 228.0f, 256.0f, false), 20000.0f);
    EXPECT_FLOAT_EQ (dragParamValue (cutoff, 2000.0f, -1000.0f, 256.0f, false), 20.0f);

    const auto& mix = param ("reverb", "mix");
    EXPECT_FLOAT_EQ (paramPosition (mix, 0.25f), 0.25f);
    // Mix is linear: 30 of 60 px add 0.5 to the position 0.25.
    EXPECT_NEAR (dragParamValue (mix, 0.25f, 30.0f, 88.0f, false), 0.75f, 1e-6f);
    EXPECT_NEAR (paramValueAtPosition (cutoff, paramPosition (cutoff, 632.0f)), 632.0f, 0.01f);
}

TEST (ParamValueText, SegmentPressesCountOnlyOnTheRow)
{
    // A three-choice tile 196 x 66: segments 60 px wide from x 8, the row from y 30 to 62.
    EXPECT_EQ (choiceSegmentAt (3, 8.0f, 40.0f, 196.0f, 66.0f), 0);
    EXPECT_EQ (choiceSegmentAt (3, 150.0f, 40.0f, 196.0f, 66.0f), 2);
    // Left and top edges belong to the row, right and bottom edges don't: x 187.9 is still segment
    // 2, x 188 is outside.
    EXPECT_EQ (choiceSegmentAt (3, 187.9f, 30.0f, 196.0f, 66.0f), 2);
    EXPECT_EQ (choiceSegmentAt (3, 7.9f, 40.0f, 196.0f, 66.0f), std::nullopt);
    EXPECT_EQ (choiceSegmentAt (3, 188.0f, 40.0f, 196.0f, 66.0f), std::nullopt);
    EXPECT_EQ (choiceSegmentAt (3, 100.0f, 29.9f, 196.0f, 66.0f), std::nullopt);
    EXPECT_EQ (choiceSegmentAt (3, 100.0f, 62.0f, 196.0f, 66.0f), std::nullopt);
    EXPECT_EQ (choiceSegmentAt (0, 100.0f, 40.0f, 196.0f, 66.0f), std::nullopt);
}
