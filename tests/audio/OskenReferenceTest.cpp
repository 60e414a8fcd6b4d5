#include "OskenReference.h"

#include "audio/effects/OskenCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using namespace marrowick::lab;

// How far the processor may stray from the frame-by-frame reference, as a share of the largest
// sample the chain can hold in the block (at least full scale). Its level in dB and gain of dB
// are the nearest floats, where the library's are within about a unit in the last place, and its
// tanh is within two units. The reference's own rounding sets the scale: a unit in the last place
// of a level near -40 dB is 3.8e-6 dB, which moves an upward and downward gain (whose slope
// reaches 2) by 9e-7 of the sample. So 1e-6 of full scale, -120 dBFS.
constexpr double sampleTolerance = 1e-6;
// The telemetry's levels in dB, relative to their size: the samples' tolerance in dB.
constexpr double decibelTolerance = 1e-5;
// The gains in dB follow envelopes anywhere down to -120 dB, where a unit in the last place is
// 7.6e-6 dB: a few of those.
constexpr double gainDecibelTolerance = 5e-5;

// Any setting, often at the ends of its range or beyond, with the choices the sanitising remaps.
OskenParams randomSettings (juce::Random& r)
{
    const auto uniform = [&] (float from, float to) { return from + (to - from) * r.nextFloat(); };
    const auto either = [&] (float fixed, float from, float to) { return r.nextInt (3) == 0 ? fixed : uniform (from, to); };
    OskenParams p;
    p.mode = r.nextInt (5);
    p.detector = r.nextInt (3);
    p.bandMode = r.nextInt (3);
    p.clip = r.nextInt (3);
    p.quality = r.nextInt (4);  // 3 runs as "HIGH"
    p.driveDb = uniform (-14.0f, 26.0f);
    p.thresholdDb = uniform (-62.0f, 1.0f);
    p.ratio = 1.0f + 20.0f * r.nextFloat() * r.nextFloat();
    p.amount = either (1.0f, -0.1f, 1.1f);
    p.attackMs = 0.05f + 110.0f * r.nextFloat() * r.nextFloat();
    p.releaseMs = 5.0f + 1600.0f * r.nextFloat() * r.nextFloat();
    p.kneeDb = either (0.0f, 0.0f, 26.0f);
    p.makeupDb = uniform (-26.0f, 26.0f);
    p.autoMakeup = r.nextBool();
    p.outputDb = uniform (-26.0f, 14.0f);
    p.ceilingDb = either (0.0f, -26.0f, 0.0f);
    p.mix = std::array { 0.0f, 1.0f, r.nextFloat() }[(size_t) r.nextInt (3)];
    p.detectorHpfHz = either (20.0f, 10.0f, 320.0f);
    p.upDownBalance = uniform (-1.1f, 1.1f);
    p.lowCrossoverHz = uniform (50.0f, 420.0f);
    p.highCrossoverHz = uniform (700.0f, 9000.0f);
    p.lowTrimDb = uniform (-13.0f, 13.0f);
    p.midTrimDb = uniform (-13.0f, 13.0f);
    p.highTrimDb = uniform (-13.0f, 13.0f);
    return p;
}

// The most the chain can raise the driven signal by, in dB, under running settings: the
// crossovers' overshoot, the upward lift, the trims, the makeup, the limiter's push and the
// output gain.
double headroomDb (const OskenParams& s)
{
    const bool bands = s.bandMode != osken::fullBand;
    const double autoDb = s.autoMakeup ? std::clamp ((1.0 - 1.0 / s.ratio) * (-s.thresholdDb * 0.3) * s.amount, 0.0, 12.0) : 0.0;
    return (bands ? 3.0 + std::max ({ 0.0f, s.lowTrimDb, s.midTrimDb, s.highTrimDb }) : 0.0) + (s.mode == osken::upDown ? 24.0 : 0.0)
           + std::max (0.0, autoDb + s.makeupDb) + (s.mode == osken::limit ? 12.0 : 0.0) + std::max (0.0f, s.outputDb);
}

// A block of programme: noise, a tone, a burst over silence or silence, at levels from far below
// the threshold to well above full scale.
void randomBlock (juce::Random& r, std::vector<float>& left, std::vector<float>& right, int64_t start)
{
    const int kind = r.nextInt (8);
    const float level = (float) std::pow (10.0, (-90.0 + 114.0 * r.nextDouble()) / 20.0);
    const double w = 0.001 + 0.5 * r.nextDouble() * r.nextDouble();
    for (size_t i = 0; i < left.size(); ++i)
    {
        const double t = (double) (start + (int64_t) i);
        switch (kind)
        {
            case 0: left[i] = right[i] = 0.0f; break;
            case 1: left[i] = level * (float) std::sin (w * t), right[i] = level * (float) std::sin (0.7 * w * t + 1.0); break;
            case 2: left[i] = right[i] = (i % 64 == 0) ? level : 0.0f; break;
            default: left[i] = level * (r.nextFloat() - 0.5f), right[i] = level * (r.nextFloat() - 0.5f); break;
        }
    }
}

bool near (double got, double expected, double tolerance)
{
    if (std::isnan (expected) || std::isinf (expected))
        return std::memcmp (&got, &expected, sizeof got) == 0 || (std::isnan (got) && std::isnan (expected));
    return std::abs (got - expected) <= tolerance;
}

bool nearDb (float got, float expected) { return near (got, expected, decibelTolerance * std::max (1.0, std::abs ((double) expected))); }

// The telemetry of one block against the reference's. The ceiling's flag may differ only for a
// frame that touches the ceiling within the samples' tolerance.
void expectSameTelemetry (const OskenTelemetry& got, const OskenTelemetry& expected, bool spectra, const std::string& where)
{
    EXPECT_EQ (got.mode, expected.mode) << where;
    EXPECT_EQ (got.detector, expected.detector) << where;
    EXPECT_EQ (got.reserved, expected.reserved) << where;
    EXPECT_EQ (got.multiband, expected.multiband) << where;
    EXPECT_EQ (got.blockCounter, expected.blockCounter) << where;
    if (got.ceilingHit != expected.ceilingHit)
        EXPECT_GT (std::min (got.ceilingReductionDb, expected.ceilingReductionDb), -1e-5f) << where;
    else
        EXPECT_TRUE (nearDb (got.ceilingReductionDb, expected.ceilingReductionDb)) << where << " ceiling " << got.ceilingReductionDb << " vs " << expected.ceilingReductionDb;
    EXPECT_EQ (got.inputPeakDb, expected.inputPeakDb) << where;  // before any fast form
    EXPECT_TRUE (nearDb (got.outputPeakDb, expected.outputPeakDb)) << where << " output peak " << got.outputPeakDb << " vs " << expected.outputPeakDb;
    EXPECT_TRUE (nearDb (got.envelopeDb, expected.envelopeDb)) << where << " envelope " << got.envelopeDb << " vs " << expected.envelopeDb;
    EXPECT_TRUE (near (got.lowestGainDb, expected.lowestGainDb, gainDecibelTolerance * std::max (1.0f, std::abs (expected.lowestGainDb)))) << where << " lowest gain " << got.lowestGainDb << " vs " << expected.lowestGainDb;
    EXPECT_EQ (got.thresholdDb, expected.thresholdDb) << where;
    EXPECT_EQ (got.ceilingDb, expected.ceilingDb) << where;
    EXPECT_EQ (got.mix, expected.mix) << where;
    EXPECT_EQ (got.amount, expected.amount) << where;
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE (near (got.bandGainDb[i], expected.bandGainDb[i], gainDecibelTolerance * std::max (1.0f, std::abs (expected.bandGainDb[i])))) << where << " band gain " << i << ": " << got.bandGainDb[i] << " vs " << expected.bandGainDb[i];
        EXPECT_TRUE (near (got.bandLevel[i], expected.bandLevel[i], 1e-6)) << where << " band level " << i;
    }
    if (! spectra)
        return;
    // One transform carries both spectra, so the output's differences reach the input's bands too.
    // Compared as amplitudes: the samples' differences make large steps in dB near silence.
    const auto amplitude = [] (float db) { return std::pow (10.0, db / 20.0); };
    for (const auto& [gotSpectrum, expectedSpectrum] : { std::pair { &got.inputSpectrumDb, &expected.inputSpectrumDb },
                                                         std::pair { &got.outputSpectrumDb, &expected.outputSpectrumDb } })
        for (size_t i = 0; i < gotSpectrum->size(); ++i)
        {
            const double e = amplitude ((*expectedSpectrum)[i]);
            EXPECT_TRUE (near (amplitude ((*gotSpectrum)[i]), e, 10.0 * sampleTolerance * std::max (1.0, e)))
                << where << " band " << i << ": " << (*gotSpectrum)[i] << " vs " << (*expectedSpectrum)[i];
        }
}
} // namespace

// Random settings scripts (changes that glide, resets, blocks of any length, one channel or two)
// over random programme: the processor gives the reference's samples and telemetry within the
// tolerances above, and the spectra of the reference whenever a view watches them.
TEST (OskenReference, TheFastFormGivesTheReferenceSamplesAndTelemetry)
{
    double worst = 0.0;
    for (int seed = 1; seed <= 12; ++seed)
    {
        juce::Random r (seed);
        const double rate = std::array { 44100.0, 48000.0, 96000.0, 32000.0 }[(size_t) r.nextInt (4)];
        const bool watched = seed % 2 == 1;
        OskenCore fast;
        reference::OskenCore slow;
        auto settings = randomSettings (r);
        fast.setParams (settings);
        slow.setParams (settings);
        fast.prepare (rate, 256, 2);
        slow.prepare (rate, 256, 2);
        fast.reset();
        slow.reset();
        if (watched)
            fast.telemetry().watchSpectrum();

        std::array<double, 8> recentLevelDb {};  // a glide lasts at most 15 ms, six blocks at 96 kHz
        recentLevelDb.fill (-180.0);
        int64_t frame = 0;
        for (int block = 0; block < 1500 && ! testing::Test::HasFailure(); ++block)
        {
            const int action = r.nextInt (40);
            if (action < 3)
            {
                settings = randomSettings (r);
                fast.setParams (settings);
                slow.setParams (settings);
            }
            if (action == 3)
            {
                fast.reset();
                slow.reset();
            }
            // Mostly whole blocks, some shorter, a few longer than the prepared 256 (which the
            // processor takes in parts).
            const int kind = r.nextInt (40);
            const int n = kind < 10 ? 1 + r.nextInt (256) : kind == 10 ? 257 + r.nextInt (800) : 256;
            const int channels = r.nextInt (10) == 0 ? 1 : 2;
            std::vector<float> left ((size_t) n), right ((size_t) n);
            randomBlock (r, left, right, frame);
            auto left2 = left, right2 = right;
            float* fastChannels[2] = { left.data(), right.data() };
            float* slowChannels[2] = { left2.data(), right2.data() };
            fast.process (fastChannels, channels, n);
            slow.process (slowChannels, channels, n);

            const auto& run = slow.runningSettings();
            const std::string where = "seed " + std::to_string (seed) + " block " + std::to_string (block) + " (frame "
                                      + std::to_string (frame) + ", mode " + std::to_string (run.mode) + ", detector "
                                      + std::to_string (run.detector) + ", bands " + std::to_string (run.bandMode) + ", clip "
                                      + std::to_string (run.clip) + ", quality " + std::to_string (run.quality) + ")";
            OskenTelemetry got, expected;
            ASSERT_TRUE (fast.popTelemetry (got)) << where;
            ASSERT_TRUE (slow.popTelemetry (expected)) << where;
            expectSameTelemetry (got, expected, watched, where);

            // The chain's rounding scales with the largest sample in it: the driven input's, of this
            // block or of the last few (which the crossovers and the oversampler still ring with),
            // raised by at most the headroom of the settings it glides from or to.
            recentLevelDb[(size_t) block % recentLevelDb.size()] = expected.inputPeakDb + headroomDb (slow.runningSettings());
            const double scale = std::max (1.0, std::pow (10.0, *std::max_element (recentLevelDb.begin(), recentLevelDb.end()) / 20.0));
            for (int i = 0; i < n; ++i)
                for (const auto& [gotSample, expectedSample] : { std::pair { left[(size_t) i], left2[(size_t) i] },
                                                                 std::pair { right[(size_t) i], right2[(size_t) i] } })
                {
                    ASSERT_TRUE (near (gotSample, expectedSample, sampleTolerance * scale))
                        << where << ": frame " << i << " gives " << gotSample << ", not " << expectedSample << " (scale " << scale << ")";
                    if (std::isfinite (expectedSample))
                        worst = std::max (worst, std::abs ((double) gotSample - expectedSample) / scale);
                }
            frame += n;
        }
    }
    RecordProperty ("worstSampleDifference", std::to_string (worst));
    std::printf ("largest difference from the reference: %.3g\n", worst);
}

// The splitter runs both channels and the sections on the same signal side by side; every band
// still gets the samples of the sections run one at a time, bit for bit, through redesigns (which
// keep the memories) and clears.
TEST (OskenReference, TheCrossoversGiveTheSectionBySectionSamplesBitForBit)
{
    for (int seed = 1; seed <= 6; ++seed)
    {
        juce::Random r (seed);
        OskenCrossovers fast;
        reference::OskenCrossovers slow;
        fast.clear();
        slow.clear();
        for (int part = 0; part < 40; ++part)
        {
            const int32_t bandMode = 1 + r.nextInt (2);
            const float low = 50.0f + 360.0f * r.nextFloat(), high = 700.0f + 8000.0f * r.nextFloat();
            const double rate = std::array { 32000.0, 44100.0, 48000.0, 96000.0 }[(size_t) r.nextInt (4)];
            fast.design (bandMode, low, high, rate);
            slow.design (bandMode, low, high, rate);
            if (r.nextInt (10) == 0)
            {
                fast.clear();
                slow.clear();
            }
            for (int i = 0; i < 500; ++i)
            {
                const float left = 2.0f * r.nextFloat() - 1.0f, right = r.nextInt (50) == 0 ? 0.0f : 2.0f * r.nextFloat() - 1.0f;
                float got[6] {}, expected[6] {};
                if (bandMode == osken::threeBands)
                {
                    fast.splitThree (left, right, got);
                    slow.splitThree (left, 0, expected[0], expected[2], expected[4]);
                    slow.splitThree (right, 1, expected[1], expected[3], expected[5]);
                }
                else
                {
                    fast.splitTwo (left, right, got);
                    slow.splitTwo (left, 0, expected[0], expected[2]);
                    slow.splitTwo (right, 1, expected[1], expected[3]);
                }
                ASSERT_EQ (std::memcmp (got, expected, sizeof got), 0)
                    << "seed " << seed << " part " << part << " frame " << i << ": low " << got[0] << " vs " << expected[0];
            }
        }
    }
}
