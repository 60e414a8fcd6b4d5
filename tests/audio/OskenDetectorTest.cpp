#include "OskenFixtures.h"

#include <gtest/gtest.h>

using namespace oskentest;

namespace
{
// The full-band envelope after every frame, from one-frame blocks.
std::vector<float> envelopeTrace (OskenCore& core, float level, int frames)
{
    std::vector<float> trace;
    trace.reserve ((size_t) frames);
    for (int i = 0; i < frames; ++i)
    {
        float l = level, r = level;
        float* channels[2] = { &l, &r };
        core.process (channels, 2, 1);
        OskenTelemetry t;
        EXPECT_TRUE (core.popTelemetry (t));
        trace.push_back (t.envelopeDb);
    }
    return trace;
}

// Frames until the envelope has covered 1 - 1/e of the step from `from` to `to`.
int timeConstantFrames (const std::vector<float>& trace, float from, float to)
{
    const float mark = from + (to - from) * (1.0f - std::exp (-1.0f));
    for (size_t i = 0; i < trace.size(); ++i)
        if ((to > from && trace[i] >= mark) || (to < from && trace[i] <= mark))
            return (int) i + 1;
    return -1;
}
} // namespace

// A peak detector on a step from silence (an envelope of -120 dB after the reset) to 0 dBFS and
// then down to -60 dBFS: the envelope covers 63 % of each step in the attack and release times.
TEST (OskenDetector, AttackAndReleaseTimesMeasuredOnSteps)
{
    struct Case
    {
        double rate;
        float attackMs, releaseMs;
    } cases[] = { { 48000.0, 10.0f, 100.0f }, { 44100.0, 1.0f, 500.0f }, { 96000.0, 0.5f, 10.0f }, { 48000.0, 100.0f, 1500.0f } };
    for (const auto& c : cases)
    {
        auto p = transparent();
        p.detector = osken::peak;
        p.detectorHpfHz = 20.0f;  // off: the detector hears the steps as they are
        p.attackMs = c.attackMs;
        p.releaseMs = c.releaseMs;
        auto core = preparedCore (p, c.rate);

        const int attackFrames = (int) std::ceil (c.attackMs * 0.001 * c.rate);
        const int releaseFrames = (int) std::ceil (c.releaseMs * 0.001 * c.rate);
        // One frame, or the float coefficient's own precision for the long times (1 - a is then
        // only a few hundred steps of float resolution).
        const auto tolerance = [] (int frames) { return std::max (1.0, 0.003 * frames); };
        const auto up = envelopeTrace (*core, 1.0f, attackFrames * 20);
        EXPECT_NEAR (timeConstantFrames (up, -120.0f, 0.0f), attackFrames, tolerance (attackFrames)) << c.rate << " " << c.attackMs;
        EXPECT_NEAR (up.back(), 0.0f, 0.01f);

        const auto down = envelopeTrace (*core, 0.001f, releaseFrames * 2);
        EXPECT_NEAR (timeConstantFrames (down, up.back(), -60.0f), releaseFrames, tolerance (releaseFrames)) << c.rate << " " << c.releaseMs;
    }
}

// 0.1 ms is 4.41 samples at 44100 Hz, but less than one at 8000 Hz, where the attack is instant.
TEST (OskenDetector, AnAttackShorterThanASampleIsInstant)
{
    EXPECT_FLOAT_EQ (oskenEnvelopeCoefficient (0.1f, 44100.0), std::exp (-1.0f / 4.41f));
    EXPECT_EQ (oskenEnvelopeCoefficient (0.1f, 8000.0), 0.0f);

    auto p = transparent();
    p.detector = osken::peak;
    p.detectorHpfHz = 20.0f;
    p.attackMs = 0.1f;
    auto core = preparedCore (p, 8000.0);
    const auto up = envelopeTrace (*core, 0.5f, 2);
    EXPECT_NEAR (up[0], 20.0f * std::log10 (0.5f), 1e-4f);
}

// The RMS and hybrid detectors settle on a steady sine where their formulas put them; the
// high-pass in front keeps a low tone from the detector but not from the output.
TEST (OskenDetector, DetectorsSettleOnASineAndTheHighPassOnlyShapesWhatTheyHear)
{
    const double rate = 48000.0;
    struct Case
    {
        int32_t detector;
        float hpfHz, frequency;
        double expectedDb, toleranceDb;
    } cases[] = {
        { osken::rms, 20.0f, 1000.0f, 20.0 * std::log10 (0.5 / std::sqrt (2.0)), 0.15 },
        { osken::hybrid, 20.0f, 1000.0f, 20.0 * std::log10 (0.6 * 0.5 + 0.4 * 0.5 / std::sqrt (2.0)), 0.3 },
        { osken::peak, 20.0f, 1000.0f, 20.0 * std::log10 (0.5), 0.05 },
        { osken::peak, 300.0f, 30.0f, 20.0 * std::log10 (0.5 * 30.0 / std::sqrt (30.0 * 30.0 + 300.0 * 300.0)), 0.3 },
    };
    for (const auto& c : cases)
    {
        auto p = transparent();
        p.detector = c.detector;
        p.detectorHpfHz = c.hpfHz;
        p.attackMs = 0.1f;      // catches the peaks
        p.releaseMs = 1500.0f;  // and holds them
        auto core = preparedCore (p, rate);
        const double w = 2.0 * juce::MathConstants<double>::pi * c.frequency / rate;
        Stereo s ((size_t) rate, [&] (int, size_t i) { return 0.5f * (float) std::sin (w * (double) i); });
        const auto input = s.left;
        OskenTelemetry t;
        run (*core, s, 256, [&] { core->popTelemetry (t); });
        EXPECT_NEAR (t.envelopeDb, c.expectedDb, c.toleranceDb) << c.detector << " " << c.hpfHz;
        EXPECT_EQ (s.left, input);  // amount 0: the detector changes nothing that is heard
    }
}
