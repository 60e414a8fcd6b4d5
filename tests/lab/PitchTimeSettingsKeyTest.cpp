/*
 * Checks the text key built from a clip's pitch and time settings. The settings are packed into
 * the clip's processors, and the key is read back from that clip, so packing and reading are
 * tested together. One test pins the exact text, the other changes one field at a time and expects
 * a different key.
 */
#include "lab/PitchTimeSettingsKey.h"
#include "model/PitchTimeEdits.h"

#include <gtest/gtest.h>

using namespace marrowick::lab;

namespace
{
Clip withSettings (const PitchTimeSettings& settings)
{
    Clip clip;
    clip.processors = pitchTimeDescriptor (settings);
    return clip;
}

PitchTimeSettings base()
{
    PitchTimeSettings s;
    s.pitchSemitones = 3.0;
    s.pitchCents = -25.0;
    s.timeRatio = 1.25;
    return s;
}
} // namespace

TEST (PitchTimeSettingsKey, ListsTheFieldsInOrderWithTheirDecimals)
{
    EXPECT_EQ (pitchTimeSettingsKey (Clip {}), "none");

    auto s = base();
    // Fields that base() leaves alone show their defaults here: -1 for no target, then a zero
    // tempo and three cleared flags.
    EXPECT_EQ (pitchTimeSettingsKey (withSettings (s)), "3|-25|1.250000|-1|0.000000|0|0|0");

    s.pitchSemitones = -12.0;
    s.pitchCents = 7.5;
    // Neither this ratio nor the tempo below fits six decimals, so both show rounding: 0.666667
    // and 128.123457.
    s.timeRatio = 2.0 / 3.0;
    s.targetFrames = 36000;
    s.sourceBpm = 128.123456789;
    s.followTempo = true;
    s.bypass = true;
    s.reverse = true;
    EXPECT_EQ (pitchTimeSettingsKey (withSettings (s)), "-12|7.5|0.666667|36000|128.123457|1|1|1");

    // A target of no frames is a target, unlike none (-1).
    s.targetFrames = 0;
    EXPECT_EQ (pitchTimeSettingsKey (withSettings (s)).fromFirstOccurrenceOf ("0.666667|", false, false), "0|128.123457|1|1|1");
}

// The panel notices a change of any one field, however it came about.
TEST (PitchTimeSettingsKey, EveryFieldChangesTheKeyAndNothingElseDoes)
{
    const auto before = pitchTimeSettingsKey (withSettings (base()));
    // The ratio moves by 0.000001, the smallest step that six decimals can still show.
    const std::pair<const char*, std::function<void (PitchTimeSettings&)>> changes[] = {
        { "semitones", [] (PitchTimeSettings& s) { s.pitchSemitones = 4.0; } },
        { "cents", [] (PitchTimeSettings& s) { s.pitchCents = -24.0; } },
        { "ratio", [] (PitchTimeSettings& s) { s.timeRatio = 1.250001; } },
        { "target", [] (PitchTimeSettings& s) { s.targetFrames = 48000; } },
        { "tempo", [] (PitchTimeSettings& s) { s.sourceBpm = 90.0; } },
        { "follow", [] (PitchTimeSettings& s) { s.followTempo = true; } },
        { "bypass", [] (PitchTimeSettings& s) { s.bypass = true; } },
        { "reverse", [] (PitchTimeSettings& s) { s.reverse = true; } },
    };
    for (const auto& [name, change] : changes)
    {
        // A fresh copy per change keeps one field's effect from hiding another's.
        auto s = base();
        change (s);
        EXPECT_NE (pitchTimeSettingsKey (withSettings (s)), before) << name;
    }

    // What the panel does not show: the rendered result and the processor's identity.
    auto s = base();
    s.processedSha256 = "abc";
    s.processedFrames = 1234;
    s.cacheKey = "key";
    EXPECT_EQ (pitchTimeSettingsKey (withSettings (s)), before);
}
