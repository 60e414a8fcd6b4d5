/*
 * Follows a setting from the catalogue's flat vector of floats to the sound it makes.
 * OskenParamMap::read turns positions into fields without limiting them, sanitiseOskenParams then
 * brings the fields into range and remaps combinations that do not run together, and the core
 * glides to new values. The first three tests check those two conversions without audio, and the
 * gain computer is checked as a plain function. The others send a signal through a prepared core
 * and judge its telemetry or its samples. Each test builds its own settings, so their order does
 * not matter.
 */
#include "OskenFixtures.h"

#include "audio/effects/OskenDsp.h"
#include "model/EffectCatalogue.h"

#include <gtest/gtest.h>

using namespace oskentest;

namespace
{
// Flattens the settings so that one comparison covers them all and a loop can pair them with their
// ids. The order here must match the ids array in the first test entry for entry, since the two
// are joined by index alone. A new field has to be added to both at the same place.
std::vector<float> fieldsOf (const OskenParams& p)
{
    return { (float) p.mode,     p.driveDb,        p.thresholdDb,    p.ratio,          p.amount,     p.attackMs,
             p.releaseMs,        p.kneeDb,         p.makeupDb,       (float) p.autoMakeup, p.outputDb, p.ceilingDb,
             p.mix,              p.detectorHpfHz,  (float) p.detector, p.upDownBalance, (float) p.bandMode,
             p.lowCrossoverHz,   p.highCrossoverHz, p.lowTrimDb,     p.midTrimDb,      p.highTrimDb, (float) p.clip,
             (float) p.quality };
}
} // namespace

TEST (OskenSettings, TheCatalogueDefaultsReadAsTheInitialSettingsAndEveryFieldByItsId)
{
    const auto& type = *findEffectType ("osken");
    const OskenParamMap map;
    const auto defaults = type.defaultParameters();
    EXPECT_EQ (fieldsOf (map.read (defaults.data(), (int32_t) defaults.size())), fieldsOf (OskenParams {}));

    // Each position holds its own index: every field then shows where its id sits in the catalogue.
    std::vector<float> positions (type.params.size());
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = (float) i;
    // Indices far outside a choice's range must come through unchanged, such as 23 for the
    // quality, so this reads without sanitising.
    const auto p = map.read (positions.data(), (int32_t) positions.size());
    const auto fields = fieldsOf (p);
    const char* ids[] = { "mode",          "driveDb",   "thresholdDb",    "ratio",           "amount",    "attackMs",
                          "releaseMs",     "kneeDb",    "makeupDb",       "autoMakeup",      "outputDb",  "ceilingDb",
                          "mix",           "detectorHpfHz", "detector",   "upDownBalance",   "bandMode",  "lowCrossoverHz",
                          "highCrossoverHz", "lowTrimDb", "midTrimDb",    "highTrimDb",      "clip",      "quality" };
    for (size_t f = 0; f < fields.size(); ++f)
    {
        const float expected = (float) type.paramIndex (ids[f]);
        // A bool cannot hold an index, so this field is compared with the outcome of a 0.5 cut
        // instead.
        if (juce::String (ids[f]) == "autoMakeup")
            EXPECT_EQ (fields[f], expected >= 0.5f ? 1.0f : 0.0f);
        else
            EXPECT_EQ (fields[f], expected) << ids[f];
    }

    // Choices round halves to even.
    std::vector<float> values = defaults;
    // Position 0 is the mode and 9 the detector. Rounding halves up would turn 2.5 into 3, and
    // truncating would turn 1.5 into 1, so together the values rule out both.
    values[0] = 2.5f;
    values[9] = 1.5f;
    EXPECT_EQ (map.read (values.data(), (int32_t) values.size()).mode, 2);
    EXPECT_EQ (map.read (values.data(), (int32_t) values.size()).detector, 2);
    values[0] = 3.5f;
    EXPECT_EQ (map.read (values.data(), (int32_t) values.size()).mode, 4);
}

TEST (OskenSettings, AShortVectorReadsTheMissingValuesAsZero)
{
    const auto defaults = findEffectType ("osken")->defaultParameters();
    // A count of 10 hides the rest of the full vector, so positions 10 onwards become 0 and are
    // then sanitised. Zero is below the range of some fields, which therefore land on their lower
    // limit: 20 Hz for the detector's filter, 60 and 800 Hz for the crossovers.
    const auto p = sanitiseOskenParams (OskenParamMap().read (defaults.data(), 10));
    EXPECT_EQ (p.detectorHpfHz, 20.0f);  // off
    EXPECT_EQ (p.makeupDb, 0.0f);
    EXPECT_FALSE (p.autoMakeup);
    EXPECT_EQ (p.bandMode, osken::fullBand);
    EXPECT_EQ (p.lowCrossoverHz, 60.0f);
    EXPECT_EQ (p.highCrossoverHz, 800.0f);
    EXPECT_EQ (p.lowTrimDb, 0.0f);
    EXPECT_EQ (p.midTrimDb, 0.0f);
    EXPECT_EQ (p.highTrimDb, 0.0f);
    EXPECT_EQ (p.upDownBalance, 0.0f);
    EXPECT_EQ (p.outputDb, 0.0f);
    EXPECT_EQ (p.ceilingDb, 0.0f);
    EXPECT_EQ (p.clip, osken::clipOff);
    EXPECT_EQ (p.quality, osken::eco);
    // The first ten are read as they are.
    EXPECT_EQ (p.thresholdDb, -18.0f);
    // The detector sits at position 9, the last one inside the count, so this catches a bound that
    // is one too small.
    EXPECT_EQ (p.detector, osken::hybrid);
}

TEST (OskenSettings, ModesBandModesAndQualitiesRemapAsTheyCanRun)
{
    using namespace osken;
    // The first row of fields is what is asked for, the second what must run. The band mode is
    // settled before the quality: upDown with fullBand becomes threeBands, which turns oversampled
    // into high, while limit drops its bands and so keeps oversampled. Modes and band modes out of
    // range go to the nearest end, but a quality of -1 runs as high, not as eco, which is 0.
    struct Case
    {
        int32_t mode, bandMode, quality;
        int32_t runsMode, runsBandMode, runsQuality;
    } cases[] = {
        { upDown, fullBand, high, upDown, threeBands, high },
        { upDown, fullBand, oversampled, upDown, threeBands, high },
        { upDown, twoBands, oversampled, upDown, twoBands, high },
        { limit, threeBands, oversampled, limit, fullBand, oversampled },
        { limit, twoBands, eco, limit, fullBand, eco },
        { clean, twoBands, oversampled, clean, twoBands, high },
        { punch, threeBands, eco, punch, threeBands, eco },
        { glue, fullBand, oversampled, glue, fullBand, oversampled },
        { 9, threeBands, high, limit, fullBand, high },  // out of range: clamped first, then remapped
        { -3, 5, 7, clean, threeBands, high },
        { clean, -1, -1, clean, fullBand, high },
        { upDown, 4, 3, upDown, threeBands, high },
    };
    for (const auto& c : cases)
    {
        OskenParams p;
        p.mode = c.mode;
        p.bandMode = c.bandMode;
        p.quality = c.quality;
        const auto s = sanitiseOskenParams (p);
        EXPECT_EQ (s.mode, c.runsMode) << c.mode << " " << c.bandMode << " " << c.quality;
        EXPECT_EQ (s.bandMode, c.runsBandMode) << c.mode << " " << c.bandMode << " " << c.quality;
        EXPECT_EQ (s.quality, c.runsQuality) << c.mode << " " << c.bandMode << " " << c.quality;
    }
}

TEST (OskenSettings, TheProcessorRunsTheRemappedBandMode)
{
    struct Case
    {
        int32_t mode, bandMode;
        bool multiband;
    } cases[] = { { osken::upDown, osken::fullBand, true }, { osken::limit, osken::threeBands, false },
                  { osken::punch, osken::twoBands, true }, { osken::glue, osken::fullBand, false } };
    for (const auto& c : cases)
    {
        OskenParams p;
        p.mode = c.mode;
        p.bandMode = c.bandMode;
        auto core = preparedCore (p);
        Stereo s (256, [] (int, size_t i) { return 0.3f * std::sin (0.05f * (float) i); });
        run (*core, s);
        // Reads the band mode back from the processor's own telemetry, so the remapping is seen
        // where the audio runs and not just in the sanitising function.
        OskenTelemetry t;
        ASSERT_TRUE (core->popTelemetry (t));
        EXPECT_EQ (t.multiband, c.multiband) << c.mode;
        EXPECT_EQ (t.mode, c.mode);
    }
}

TEST (OskenSettings, GainComputerKneeRatioAndAmount)
{
    using namespace osken;
    // Above the knee the gain is -(1 - 1 / ratio) times the excess: 10 dB over at ratio 4 gives
    // -7.5 dB, and amount 0.5 halves it. Inside, with k = (excess + knee / 2) / knee, it is -0.5 *
    // (1 - 1 / ratio) * k * excess * (k + 1). At 3 dB over a 6 dB knee k is 1, which gives -2.25
    // and meets the straight line without a step.
    struct Case
    {
        int32_t mode;
        float aboveThresholdDb, kneeDb, ratio, amount, expectedDb;
    } cases[] = {
        { punch, -1.0f, 6.0f, 4.0f, 1.0f, 0.0f },
        { punch, 3.0f, 6.0f, 4.0f, 1.0f, -2.25f },  // the top of the knee
        { punch, 10.0f, 6.0f, 4.0f, 1.0f, -7.5f },
        { punch, 3.0f, 6.0f, 4.0f, 0.5f, -1.125f },
        { punch, 10.0f, 6.0f, 4.0f, 0.5f, -3.75f },
        { punch, 0.0f, 6.0f, 4.0f, 1.0f, 0.0f },     // the knee curve is 0 at the threshold
        { punch, -2.0f, 6.0f, 4.0f, 1.0f, 0.0f },    // and negative below it, which is dropped
        { punch, 1.5f, 6.0f, 4.0f, 1.0f, -0.5f * 0.75f * 0.75f * 1.5f * 1.75f },
        // "CLEAN" widens the knee with the amount: 9 dB at amount 1, so 3 dB above is still inside.
        { clean, 3.0f, 6.0f, 4.0f, 1.0f, -0.5f * 0.75f * (7.5f / 9.0f) * 3.0f * (7.5f / 9.0f + 1.0f) },
        { clean, 4.5f, 6.0f, 4.0f, 1.0f, -3.375f },
        { upDown, 4.5f, 6.0f, 4.0f, 1.0f, -3.375f },
        { glue, 3.0f, 6.0f, 4.0f, 1.0f, -2.25f },
        { punch, 0.5f, 0.0f, 2.0f, 1.0f, -0.25f },   // no knee
        { punch, -0.5f, 0.0f, 2.0f, 1.0f, 0.0f },
        { punch, 10.0f, 6.0f, 1.0f, 1.0f, 0.0f },    // ratio 1 never compresses
        { punch, 10.0f, 6.0f, 4.0f, 0.0f, 0.0f },    // neither does amount 0
        { limit, 30.0f, 6.0f, 20.0f, 1.0f, 0.0f },   // nor the limiter's gain computer
    };
    for (const auto& c : cases)
        EXPECT_NEAR (oskenGainComputerDb (-18.0f + c.aboveThresholdDb, -18.0f, c.ratio, c.kneeDb, c.mode, c.amount), c.expectedDb, 1e-5f)
            << c.mode << " " << c.aboveThresholdDb << " " << c.kneeDb << " " << c.amount;
}

// A level far below every threshold passes with nothing but the automatic makeup.
TEST (OskenSettings, AutomaticMakeupFollowsThresholdRatioAndAmount)
{
    // The expected automatic part is (1 - 1 / ratio) * -threshold * 0.3 * amount, held to 0..12
    // dB: 0.75 * 9 = 6.75 for the first case. The manual makeup is added after that limit, and
    // stands alone when the automatic one is off.
    struct Case
    {
        float thresholdDb, ratio, amount, makeupDb;
        bool autoMakeup;
        double expectedDb;
    } cases[] = {
        { -30.0f, 4.0f, 1.0f, 0.0f, true, 6.75 },
        { -60.0f, 4.0f, 1.0f, 0.0f, true, 12.0 },  // 13.5 before the limit
        { -30.0f, 4.0f, 0.5f, 0.0f, true, 3.375 },
        { -30.0f, 4.0f, 1.0f, -2.0f, true, 4.75 },
        { -30.0f, 4.0f, 1.0f, 5.0f, false, 5.0 },
        { 0.0f, 20.0f, 1.0f, 0.0f, true, 0.0 },
    };
    for (const auto& c : cases)
    {
        OskenParams p = transparent();
        p.thresholdDb = c.thresholdDb;
        p.ratio = c.ratio;
        p.amount = c.amount;
        p.makeupDb = c.makeupDb;
        p.autoMakeup = c.autoMakeup;
        // Chosen explicitly because upDown can also lift quiet signals, which would add to the
        // makeup measured here.
        p.mode = osken::punch;
        auto core = preparedCore (p);
        // 1e-4 is -80 dB, 20 dB under the lowest threshold in the table.
        Stereo s (2048, [] (int, size_t) { return 1e-4f; });
        run (*core, s);
        EXPECT_NEAR (20.0 * std::log10 (s.left.back() / 1e-4), c.expectedDb, 1e-3) << c.thresholdDb << " " << c.amount;
    }
}

// Settings glide linearly over 15 ms (720 frames at 48 kHz); after a reset they land at once.
TEST (OskenSettings, ChangesGlideOverFifteenMillisecondsAndResetLands)
{
    auto p = transparent();
    auto core = preparedCore (p);
    p.outputDb = -20.0f;
    // Without a reset the core keeps running at 0 dB and starts a glide to -20 dB with the next
    // frame.
    core->setParams (p);
    Stereo s (1000, [] (int, size_t) { return 0.5f; });
    // Blocks of 100 make the glide span eight calls and end inside the last of them, so its
    // progress must carry over from block to block.
    run (*core, s, 100);
    const float target = 0.5f * dbToGain (-20.0);
    // Sample 359 is the 360th frame, halfway: 0.5 + (0.05 - 0.5) / 2 = 0.275. A glide that was
    // linear in dB would be near 0.158 here, so this also fixes the domain of the ramp.
    EXPECT_NEAR (s.left[359], 0.5f + (target - 0.5f) * 360.0f / 720.0f, 1e-5f);
    // The 720th frame is already on the target.
    EXPECT_NEAR (s.left[719], target, 1e-6f);
    EXPECT_NEAR (s.left[999], target, 1e-6f);

    p.outputDb = 0.0f;
    core->setParams (p);
    // The reset has to follow setParams to land the new value. With the glide still running, the
    // first sample would be about 0.0506 instead of 0.5.
    core->reset();
    Stereo after (10, [] (int, size_t) { return 0.5f; });
    run (*core, after);
    EXPECT_NEAR (after.left[0], 0.5f, 1e-6f);
}
