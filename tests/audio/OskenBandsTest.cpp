#include "OskenFixtures.h"

#include <gtest/gtest.h>

using namespace oskentest;

namespace
{
std::vector<double> logFrequencies (double from, double to, int count)
{
    std::vector<double> f;
    for (int i = 0; i < count; ++i)
        f.push_back (from * std::pow (to / from, (double) i / (count - 1)));
    return f;
}

// The frequency between from and to where the two responses are equally loud.
double crossing (const std::vector<float>& a, const std::vector<float>& b, double from, double to, double rate)
{
    const auto difference = [&] (double f) { return magnitudeDb (a, f, rate) - magnitudeDb (b, f, rate); };
    const bool aLouderBelow = difference (from) > 0.0;
    for (int i = 0; i < 40; ++i)
    {
        const double mid = std::sqrt (from * to);
        ((difference (mid) > 0.0) == aLouderBelow ? from : to) = mid;
    }
    return std::sqrt (from * to);
}

// A constant level on both channels through the three bands (the low band alone carries it).
OskenTelemetry settleOnLevel (const OskenParams& p, float level, Stereo& s)
{
    auto core = preparedCore (p);
    s = Stereo (48000, [&] (int, size_t) { return level; });
    OskenTelemetry t;
    run (*core, s, 256, [&] { core->popTelemetry (t); });
    return t;
}
} // namespace

// With every band gain, trim and makeup at 0 dB the bands add up to the input's magnitude: the
// crossovers add only all-pass phase, at the default and at close crossover frequencies, and at
// the rates the project may have.
TEST (OskenBands, UnityBandsSumToTheInputsMagnitude)
{
    struct Case
    {
        int32_t bandMode;
        float lowHz, highHz;
        double rate;
    } cases[] = {
        { osken::twoBands, 120.0f, 2500.0f, 48000.0 },   { osken::threeBands, 120.0f, 2500.0f, 48000.0 },
        { osken::twoBands, 400.0f, 800.0f, 48000.0 },    { osken::threeBands, 400.0f, 800.0f, 48000.0 },
        { osken::threeBands, 60.0f, 8000.0f, 44100.0 },  { osken::threeBands, 400.0f, 800.0f, 96000.0 },
        { osken::twoBands, 60.0f, 8000.0f, 96000.0 },
    };
    for (const auto& c : cases)
    {
        auto p = transparent (c.bandMode);
        p.lowCrossoverHz = c.lowHz;
        p.highCrossoverHz = c.highHz;
        const auto h = impulseResponse (p, c.rate);
        double worst = 0.0;
        for (double f : logFrequencies (20.0, 20000.0, 160))
            worst = std::max (worst, std::abs (magnitudeDb (h, f, c.rate)));
        EXPECT_LT (worst, 0.01) << c.bandMode << " " << c.lowHz << "/" << c.highHz << " at " << c.rate;
    }
}

// Two bands split at the geometric mean of the two crossovers: with the low band raised and the
// high band lowered, and the other way round, the two responses are equally loud there.
TEST (OskenBands, TwoBandsSplitAtTheGeometricMean)
{
    struct Case
    {
        float lowHz, highHz;
        double splitHz;
    } cases[] = { { 120.0f, 2500.0f, 547.7 }, { 60.0f, 8000.0f, 692.8 }, { 400.0f, 800.0f, 565.7 } };
    for (const auto& c : cases)
    {
        auto lowUp = transparent (osken::twoBands);
        lowUp.lowCrossoverHz = c.lowHz;
        lowUp.highCrossoverHz = c.highHz;
        lowUp.lowTrimDb = 12.0f;
        lowUp.highTrimDb = -12.0f;
        auto highUp = lowUp;
        std::swap (highUp.lowTrimDb, highUp.highTrimDb);
        const auto a = impulseResponse (lowUp), b = impulseResponse (highUp);
        EXPECT_NEAR (crossing (a, b, 100.0, 5000.0, 48000.0), c.splitHz, 0.3) << c.lowHz << "/" << c.highHz;
        // Far from the split, each trim acts alone on its band.
        EXPECT_NEAR (magnitudeDb (a, 30.0, 48000.0), 12.0, 0.05);
        EXPECT_NEAR (magnitudeDb (a, 15000.0, 48000.0), -12.0, 0.05);
    }
    EXPECT_NEAR (OskenCrossovers::twoBandSplitHz (120.0f, 2500.0f), 547.72, 0.01);
}

// "UP/DOWN MB" (which runs in three bands even when set to full band): a band below the threshold
// is lifted, one above it compressed, blended by the balance. Threshold -30 dB, ratio 2, amount 1,
// no knee; a constant level reaches only the low band, whose reported gain and output show it.
TEST (OskenBands, UpwardLiftAndBalance)
{
    struct Case
    {
        float balance;
        double levelDb, gainDb;
    } cases[] = {
        { 1.0f, -40.0, 0.5 * 10.0 * (20.0 / 30.0) },  // lifted by about 3.33 dB
        { -1.0f, -40.0, 0.0 },                        // only compressed: nothing to do below the threshold
        { 0.0f, -40.0, 0.5 * 0.5 * 10.0 * (20.0 / 30.0) },
        { 1.0f, -20.0, 0.0 },                         // above the threshold, only lifted: unchanged
        { -1.0f, -20.0, -5.0 },
        { 0.0f, -20.0, -2.5 },
        { 1.0f, -60.0, 0.0 },                         // near -60 dB quiet bands get no lift
        { 1.0f, -70.0, 0.0 },
        { 1.0f, -50.0, 0.5 * 20.0 * (10.0 / 30.0) },
    };
    for (const auto& c : cases)
    {
        auto p = transparent (osken::fullBand);
        p.mode = osken::upDown;
        p.detector = osken::peak;
        p.detectorHpfHz = 20.0f;
        p.thresholdDb = -30.0f;
        p.ratio = 2.0f;
        p.kneeDb = 0.0f;
        p.amount = 1.0f;
        p.upDownBalance = c.balance;
        p.attackMs = 1.0f;
        p.releaseMs = 10.0f;
        const float level = dbToGain (c.levelDb);
        Stereo s;
        const auto t = settleOnLevel (p, level, s);
        ASSERT_TRUE (t.multiband);
        EXPECT_NEAR (t.bandGainDb[0], c.gainDb, 0.01) << c.balance << " " << c.levelDb;
        EXPECT_NEAR (20.0 * std::log10 (s.left.back() / level), c.gainDb, 0.01) << c.balance << " " << c.levelDb;
        EXPECT_NEAR (t.bandGainDb[1], 0.0f, 1e-6f);  // the silent mid and high bands get nothing
        EXPECT_NEAR (t.bandGainDb[2], 0.0f, 1e-6f);
        EXPECT_NEAR (t.bandLevel[0], std::clamp ((c.levelDb + 60.0) / 60.0, 0.0, 1.0), 1e-3);
        EXPECT_LE (t.lowestGainDb, 0.0f);
    }
}

// In two bands the mid band does not exist: its gain and level read 0 and its trim changes nothing.
TEST (OskenBands, TwoBandsHaveNoMidBand)
{
    std::vector<float> outputs[2];
    for (int i = 0; i < 2; ++i)
    {
        OskenParams p;
        p.mode = osken::punch;
        p.bandMode = osken::twoBands;
        p.amount = 1.0f;
        p.thresholdDb = -40.0f;
        p.midTrimDb = i == 0 ? -12.0f : 12.0f;
        auto core = preparedCore (p);
        Stereo s (9600, [] (int c, size_t n) {
            const float t = (float) n;
            return 0.4f * std::sin (0.01f * t + (float) c) + 0.4f * std::sin (0.5f * t);  // 76 Hz and 3.8 kHz
        });
        OskenTelemetry t;
        run (*core, s, 256, [&] { core->popTelemetry (t); });
        EXPECT_EQ (t.bandGainDb[1], 0.0f);
        EXPECT_EQ (t.bandLevel[1], 0.0f);
        EXPECT_LT (t.bandGainDb[0], -1.0f);
        EXPECT_LT (t.bandGainDb[2], -1.0f);
        EXPECT_GT (t.bandLevel[0], 0.5f);
        EXPECT_GT (t.bandLevel[2], 0.5f);
        outputs[i] = s.left;
    }
    EXPECT_EQ (outputs[0], outputs[1]);
}

// In three bands the mid trim acts on the mid band alone.
TEST (OskenBands, TrimsActOnTheirOwnBands)
{
    struct Case
    {
        float low, mid, high;
        double frequency, expectedDb;
    } cases[] = { { 0.0f, -6.0f, 0.0f, 700.0, -6.0 }, { 0.0f, -6.0f, 0.0f, 40.0, 0.0 }, { 0.0f, -6.0f, 0.0f, 15000.0, 0.0 },
                  { 3.0f, 0.0f, 0.0f, 30.0, 3.0 },   { 0.0f, 0.0f, -9.0f, 16000.0, -9.0 } };
    for (const auto& c : cases)
    {
        auto p = transparent (osken::threeBands);
        p.lowCrossoverHz = 120.0f;
        p.highCrossoverHz = 4000.0f;
        p.lowTrimDb = c.low;
        p.midTrimDb = c.mid;
        p.highTrimDb = c.high;
        EXPECT_NEAR (magnitudeDb (impulseResponse (p), c.frequency, 48000.0), c.expectedDb, 0.1) << c.frequency;
    }
}
