#include "OskenFixtures.h"

#include <gtest/gtest.h>

using namespace oskentest;

namespace
{
// Two tones, a different one on each side, and isolated spikes that no envelope catches in time,
// scaled so the larger channel peaks at the given level.
Stereo loudProgramme (size_t n, double peakDb)
{
    Stereo s (n, [] (int c, size_t i) {
        const float t = (float) i;
        float v = c == 0 ? std::sin (0.031f * t) + 0.5f * std::sin (0.9f * t) : 0.7f * std::sin (0.011f * t + 1.0f);
        if (i % 997 == 500)
            v = c == 0 ? 3.0f : -2.0f;
        return v;
    });
    const float scale = dbToGain (peakDb) / std::max (peakOf (s.left), peakOf (s.right));
    for (size_t i = 0; i < n; ++i)
    {
        s.left[i] *= scale;
        s.right[i] *= scale;
    }
    return s;
}

// The magnitude of one frequency that fits a whole number of times into the span.
double toneMagnitude (const std::vector<float>& x, size_t from, size_t n, double frequency, double rate)
{
    double re = 0.0, im = 0.0;
    const double w = 2.0 * juce::MathConstants<double>::pi * frequency / rate;
    for (size_t i = 0; i < n; ++i)
    {
        re += x[from + i] * std::cos (w * (double) i);
        im += x[from + i] * std::sin (w * (double) i);
    }
    return 2.0 * std::sqrt (re * re + im * im) / (double) n;
}
} // namespace

// The ceiling is a sample-peak brickwall after everything else: whatever the mode, band mode,
// clip, quality and mix, with the drive, makeup and output all at their highest, no output sample
// exceeds it.
TEST (OskenChain, NoOutputSampleExceedsTheCeiling)
{
    for (int32_t mode = 0; mode <= 4; ++mode)
        for (int32_t bandMode = 0; bandMode <= 2; ++bandMode)
            for (int32_t clip = 0; clip <= 2; ++clip)
                for (int32_t quality = 0; quality <= 2; ++quality)
                    for (float ceilingDb : { 0.0f, -1.0f, -24.0f })
                        for (float mix : { 1.0f, 0.3f })
                            for (double levelDb : { 0.0, 6.0, 12.0, 24.0 })
                            {
                                OskenParams p;
                                p.mode = mode;
                                p.bandMode = bandMode;
                                p.clip = clip;
                                p.quality = quality;
                                p.ceilingDb = ceilingDb;
                                p.mix = mix;
                                p.driveDb = 24.0f;
                                p.makeupDb = 24.0f;
                                p.outputDb = 12.0f;
                                p.amount = 1.0f;
                                p.upDownBalance = 1.0f;
                                auto core = preparedCore (p);
                                auto s = loudProgramme (2048, levelDb);
                                bool hit = false;
                                run (*core, s, 256, [&] {
                                    OskenTelemetry t;
                                    if (core->popTelemetry (t))
                                        hit = hit || t.ceilingHit;
                                });
                                const float c = std::pow (10.0f, ceilingDb * 0.05f);
                                ASSERT_LE (std::max (peakOf (s.left), peakOf (s.right)), c)
                                    << mode << " " << bandMode << " " << clip << " " << quality << " " << ceilingDb << " " << mix << " " << levelDb;
                                ASSERT_TRUE (hit);
                            }
}

// The ceiling scales both channels by the factor of the louder one, and holds a dry signal too.
TEST (OskenChain, TheCeilingIsLinkedAndAppliesToTheDrySignal)
{
    auto p = transparent();
    p.mix = 0.0f;
    p.ceilingDb = -6.0f;
    auto core = preparedCore (p);
    Stereo s (512, [] (int c, size_t) { return c == 0 ? 1.0f : 0.5f; });
    run (*core, s);
    const float c = dbToGain (-6.0);
    EXPECT_NEAR (s.left.back(), c, 1e-6f);
    EXPECT_NEAR (s.right.back(), 0.5f * c, 1e-6f);

    Stereo quiet (256, [] (int c, size_t) { return c == 0 ? -0.25f : 0.5f; });
    const auto input = quiet;
    run (*core, quiet);
    EXPECT_EQ (quiet.left, input.left);  // below the ceiling a dry signal passes untouched
    EXPECT_EQ (quiet.right, input.right);
    OskenTelemetry t;
    ASSERT_TRUE (core->popTelemetry (t));
    EXPECT_FALSE (t.ceilingHit);
    EXPECT_EQ (t.ceilingReductionDb, 0.0f);
}

// "LIMIT" compresses nothing in its gain computer; it pushes the signal up towards the ceiling by
// the distance to the ceiling less 0.5 dB, at most 12 dB, scaled by the amount.
TEST (OskenChain, TheLimiterPushesTowardsTheCeiling)
{
    struct Case
    {
        float ceilingDb, amount;
        double pushDb;
    } cases[] = { { -1.0f, 1.0f, 0.5 }, { -12.5f, 1.0f, 12.0 }, { -24.0f, 1.0f, 12.0 }, { -12.5f, 0.5f, 6.0 },
                  { 0.0f, 1.0f, 0.0 },  { -0.2f, 1.0f, 0.0 } };
    for (const auto& c : cases)
    {
        auto p = transparent();
        p.mode = osken::limit;
        p.bandMode = osken::threeBands;  // ignored
        p.ceilingDb = c.ceilingDb;
        p.amount = c.amount;
        p.thresholdDb = -60.0f;
        auto core = preparedCore (p);
        Stereo s (1024, [] (int, size_t) { return 0.001f; });
        OskenTelemetry t;
        run (*core, s, 256, [&] { core->popTelemetry (t); });
        EXPECT_NEAR (20.0 * std::log10 (s.left.back() / 0.001), c.pushDb, 1e-3) << c.ceilingDb << " " << c.amount;
        EXPECT_EQ (t.lowestGainDb, 0.0f);
        EXPECT_FALSE (t.multiband);
    }
}

// Amount 0 turns the compressor off but keeps drive, makeup and output.
TEST (OskenChain, AmountZeroKeepsDriveMakeupAndOutput)
{
    for (int32_t mode : { osken::clean, osken::punch, osken::upDown })
    {
        auto p = transparent();
        p.mode = mode;
        p.thresholdDb = -60.0f;
        p.ratio = 20.0f;
        p.driveDb = 6.0f;
        p.makeupDb = 3.0f;
        p.outputDb = -4.0f;
        auto core = preparedCore (p);
        Stereo s (4096, [] (int, size_t) { return 0.1f; });
        OskenTelemetry t;
        run (*core, s, 256, [&] { core->popTelemetry (t); });
        EXPECT_NEAR (s.left.back(), 0.1f * dbToGain (5.0), 1e-4f) << mode;
        EXPECT_EQ (t.lowestGainDb, 0.0f);
    }
}

// Compression lowers a loud steady level by what the gain computer says and reports it.
TEST (OskenChain, CompressionFollowsTheGainComputer)
{
    auto p = transparent();
    p.mode = osken::punch;
    p.detector = osken::peak;
    p.detectorHpfHz = 20.0f;
    p.thresholdDb = -20.0f;
    p.ratio = 4.0f;
    p.kneeDb = 0.0f;
    p.amount = 1.0f;
    auto core = preparedCore (p);
    Stereo s (9600, [] (int, size_t) { return 0.5f; });  // -6 dB: 14 dB above the threshold
    OskenTelemetry t;
    run (*core, s, 256, [&] { core->popTelemetry (t); });
    const double expectedDb = -(20.0 * std::log10 (0.5) + 20.0) * 0.75;
    EXPECT_NEAR (20.0 * std::log10 (s.left.back() / 0.5), expectedDb, 0.01);
    EXPECT_NEAR (t.lowestGainDb, expectedDb, 0.01);
    EXPECT_NEAR (t.envelopeDb, 20.0 * std::log10 (0.5), 0.01);
    EXPECT_NEAR (t.inputPeakDb, 20.0 * std::log10 (0.5), 1e-4);
    EXPECT_NEAR (t.outputPeakDb, 20.0 * std::log10 (0.5) + expectedDb, 0.01);
}

// The clip stage at twice the rate: a soft-clipped 7 kHz tone folds its 5th harmonic (35 kHz, some
// 27 dB below the tone) down to 13 kHz at the plain rate; at the double rate that harmonic lies in
// the stop band of the way down.
TEST (OskenChain, TheOversampledClipFoldsFarLessBack)
{
    double aliasDb[3] {};
    for (int32_t quality : { osken::high, osken::oversampled })
    {
        auto p = transparent();
        p.clip = osken::softClip;
        p.outputDb = -6.0f;  // keeps the filtered clip below the ceiling
        p.quality = quality;
        auto core = preparedCore (p);
        const double w = 2.0 * juce::MathConstants<double>::pi * 7000.0 / 48000.0;
        Stereo s (52800, [&] (int, size_t i) { return 2.0f * (float) std::sin (w * (double) i); });
        run (*core, s);
        aliasDb[quality] = 20.0 * std::log10 (toneMagnitude (s.left, 4800, 48000, 13000.0, 48000.0) + 1e-12);
        EXPECT_GT (toneMagnitude (s.left, 4800, 48000, 7000.0, 48000.0), 0.5) << quality;
    }
    EXPECT_GT (aliasDb[osken::high], -40.0);
    EXPECT_LT (aliasDb[osken::oversampled], aliasDb[osken::high] - 30.0);
}
