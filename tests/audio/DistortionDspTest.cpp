/*
 * Checks the distortion processor against worked numbers and against distortionTransfer, which
 * maps one input sample and its settings to one output. The first test pins that curve down, and
 * the next one leans on it: with neutral tone, full mix and no hold, a processed block has to
 * equal the curve frame by frame. The later tests turn to what lasts from frame to frame: sample
 * holds, the tone shelf and the drive glide. Processing works in place, so a test that needs its
 * input afterwards copies it first.
 */
#include "InsertEffectSupport.h"

#include "audio/effects/DistortionDsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace effecttest;

namespace
{
// The order matters: each position is the algorithm number handed to the processor, from tape = 0
// to wavefold = 6. The enum is unscoped so that its names convert to the float parameter and the
// int argument without casts.
enum : int
{
    tape,
    tube,
    diode,
    hardClip,
    bitCrush,
    rateReduce,
    wavefold
};

std::vector<float> distortion (float algorithm, std::initializer_list<std::pair<const char*, float>> changes = {})
{
    auto values = valuesOf ("distortion", changes);
    // Written last, so the algorithm argument wins over an entry for slot 0 in changes. It is a
    // plain float, which lets tests pass numbers outside the enum, such as 9.
    values[0] = algorithm;
    return values;
}

// A sweep from `from` to `to` over n frames, on both channels (the right one reversed).
Stereo sweep (int n, float from, float to)
{
    Stereo s (n);
    for (int i = 0; i < n; ++i)
    {
        // n must be at least 2, since n - 1 is the divisor. The last frame then lands on `to`: for
        // n = 500, frame 499 gets the factor 499 / 499.
        s.left[(size_t) i] = from + (to - from) * (float) i / (float) (n - 1);
        s.right[(size_t) (n - 1 - i)] = s.left[(size_t) i];
    }
    return s;
}

double gainDb (int algorithm, float tone, double hz)
{
    auto dsp = preparedEffect ("distortion", distortion ((float) algorithm, { { "driveDb", 0.0f }, { "tone", tone } }));
    auto s = Stereo::sine (48000, hz, 0.1f);
    const auto in = s.left;
    s.process (*dsp);
    double e = 0.0, e0 = 0.0;
    // The first half second is skipped so that the filter's start-up transient does not count.
    // Both sums run over the same frames, so their number cancels out.
    for (size_t i = 24000; i < in.size(); ++i)
    {
        e += (double) s.left[i] * s.left[i];
        e0 += (double) in[i] * in[i];
    }
    // Energies are already squared, hence 10 rather than 20: a ratio of 2 is about 3 dB.
    return 10.0 * std::log10 (e / e0);
}
} // namespace

TEST (DistortionDsp, TransferOfEachAlgorithmAtChosenInputs)
{
    struct Case { int algorithm; float input, driveDb, bitDepth, expected; };
    // Drive is a gain of 10^(dB / 20) applied before the curve, so 6 dB is 1.995 and 12 dB is
    // 3.981. The second tube case has a / 2 = -0.9976 and gives -0.9976 / (1 + 0.9976) = -0.4994.
    // Three-bit crushing of 0.4 gives 1.6 steps, rounded to 2 of 4, which is 0.5.
    const Case cases[] = {
        { tape, 0.5f, 0.0f, 8.0f, 0.46211716f },        // tanh (0.5)
        { tape, 0.25f, 12.0f, 8.0f, 0.75959963f },      // tanh (0.25 x 3.98)
        { tape, -3.0f, 0.0f, 8.0f, -0.99505475f },
        { tube, 0.5f, 0.0f, 8.0f, 0.2f },               // 0.25 / 1.25
        { tube, -1.0f, 6.0f, 8.0f, -0.49940709f },      // a / 2 = -0.9976
        { diode, 0.5f, 0.0f, 8.0f, 0.5f },
        { diode, 0.9f, 0.0f, 8.0f, 0.8f },
        { diode, -0.5f, 6.0f, 8.0f, -0.8f },
        { hardClip, 1.5f, 0.0f, 8.0f, 1.0f },           // at 0 dB the input clamped to +-1
        { hardClip, -0.3f, 0.0f, 8.0f, -0.3f },
        { hardClip, 0.2f, 12.0f, 8.0f, 0.79621434f },
        { bitCrush, 0.5f, 0.0f, 1.0f, 1.0f },           // one step per unit: halves away from zero
        { bitCrush, 0.49f, 0.0f, 1.0f, 0.0f },
        { bitCrush, -0.5f, 0.0f, 1.0f, -1.0f },
        { bitCrush, 0.3f, 0.0f, 3.0f, 0.25f },          // four steps
        { bitCrush, 0.4f, 0.0f, 3.0f, 0.5f },
        { bitCrush, 0.3f, 0.0f, 2.5f, 0.35355339f },    // 2^1.5 steps
        { bitCrush, 0.1f, 0.0f, 16.0f, 3277.0f / 32768.0f },
        { bitCrush, 0.1f, 0.0f, 40.0f, 3277.0f / 32768.0f },  // the depth stops at 16 bits
        { bitCrush, 0.6f, 0.0f, 0.0f, 1.0f },                // and at 1 bit
        { bitCrush, 0.5f, 12.0f, 8.0f, 1.0f },               // clipped before it is crushed
        { rateReduce, 0.7f, 0.0f, 1.0f, 0.7f },              // not quantised
        { rateReduce, 2.0f, 0.0f, 8.0f, 1.0f },
        { rateReduce, -1.2f, 0.0f, 8.0f, -1.0f },
        { wavefold, 0.5f, 0.0f, 8.0f, 0.70710678f },         // sin (pi / 4)
        { wavefold, 0.5f, 12.0f, 8.0f, 0.0148657f },         // a = 1.99 folds back to about 0
        { wavefold, 1.0f, 6.0f, 8.0f, 0.0074419f },
        { 9, 1.5f, 0.0f, 8.0f, 1.0f },                       // an unknown algorithm clips
        { -1, -0.4f, 6.0f, 8.0f, -0.7981049f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (distortionTransfer (c.algorithm, c.input, c.driveDb, c.bitDepth), c.expected, 2e-6f)
            << c.algorithm << " at " << c.input << ", " << c.driveDb << " dB, " << c.bitDepth << " bit";
}

TEST (DistortionDsp, NeutralToneAndFullMixGiveExactlyTheShapedSignalAndMixZeroTheInput)
{
    // The unary plus turns each enumerator into an int. Without it the list would mix two types
    // with the 9 and its element type could not be deduced.
    for (int algorithm : { +tape, +tube, +diode, +hardClip, +bitCrush, +rateReduce, +wavefold, 9 })
    {
        // Tone, mix and downsample are not set, so this test also depends on their catalogue
        // defaults being neutral.
        const auto values = distortion ((float) algorithm, { { "driveDb", 9.0f }, { "bitDepth", 5.0f }, { "rateReduce", 0.0f } });
        auto full = preparedEffect ("distortion", values);
        juce::Random r (algorithm + 1);
        Stereo s (1000);
        for (int i = 0; i < s.frames(); ++i)
        {
            // The left channel exceeds +-1 before the drive is added, and the right one stays
            // within it, so a mix-up of the channels shows.
            s.left[(size_t) i] = 3.0f * r.nextFloat() - 1.5f;
            s.right[(size_t) i] = 2.0f * r.nextFloat() - 1.0f;
        }
        const auto in = s;
        s.process (*full, 0, -1, 100);
        for (size_t i = 0; i < in.left.size(); ++i)
        {
            // Exact equality, not a tolerance: the block path has to compute the same floats as
            // distortionTransfer, and the drive has to be at its full 9 dB from frame 0.
            ASSERT_EQ (s.left[i], distortionTransfer (algorithm, in.left[i], 9.0f, 5.0f)) << algorithm << " frame " << i;
            ASSERT_EQ (s.right[i], distortionTransfer (algorithm, in.right[i], 9.0f, 5.0f)) << algorithm << " frame " << i;
        }

        auto dryValues = values;
        // Slot 3 is the mix.
        dryValues[3] = 0.0f;
        auto dry = preparedEffect ("distortion", dryValues);
        auto d = in;
        d.process (*dry);
        EXPECT_EQ (d.left, in.left) << algorithm;
        EXPECT_EQ (d.right, in.right) << algorithm;
    }
}

TEST (DistortionDsp, BitCrushQuantisesToItsStepsAndHoldsFromDownsample)
{
    // Levels: 1 bit gives -1, 0 and 1; 4 bits give 8 steps per unit, 17 levels over -1 .. 1.
    for (const auto& [bits, levels] : { std::pair { 1.0f, 3u }, std::pair { 4.0f, 17u } })
    {
        auto dsp = preparedEffect ("distortion", distortion (bitCrush, { { "driveDb", 0.0f }, { "bitDepth", bits } }));
        // Frames lie 0.0006 apart, so even the narrowest of the 17 levels is hit many times. The
        // ends go past +-1 to show that clipping adds no further levels.
        auto s = sweep (4001, -1.2f, 1.2f);
        s.process (*dsp);
        const float steps = std::exp2 (bits - 1.0f);
        // The set treats -0 and +0 as equal, so zero counts as one level whichever sign it comes
        // out with.
        std::set<float> seen (s.left.begin(), s.left.end());
        EXPECT_EQ (seen.size(), levels) << bits;
        for (float y : seen)
        {
            // The step count is a power of two (1 or 8), so the multiplication is exact and the
            // comparison needs no tolerance.
            EXPECT_EQ (y * steps, std::round (y * steps)) << bits;
            EXPECT_LE (std::abs (y), 1.0f);
        }
    }

    // Downsample 0.2 holds each frame for 21 frames, across block boundaries and on both channels.
    auto held = preparedEffect ("distortion", distortion (bitCrush, { { "driveDb", 0.0f }, { "bitDepth", 16.0f }, { "downsample", 0.2f } }));
    auto s = sweep (500, -0.9f, 0.9f);
    const auto in = s;
    s.process (*held, 0, -1, 7);
    for (size_t i = 0; i < in.left.size(); ++i)
    {
        // First frame of the hold that contains i: frame 50 belongs to the hold taken at 50 - 8 =
        // 42.
        const size_t taken = i - i % 21;
        ASSERT_EQ (s.left[i], std::round (in.left[taken] * 32768.0f) / 32768.0f) << i;
        ASSERT_EQ (s.right[i], std::round (in.right[taken] * 32768.0f) / 32768.0f) << i;
    }
}

TEST (DistortionDsp, RateReduceHoldsFromTheFirstFrameAfterResetWithoutQuantising)
{
    // "rateReduce" 0.3 holds each sample for 31 frames; the bit depth does not apply.
    auto dsp = preparedEffect ("distortion", distortion (rateReduce, { { "driveDb", 0.0f }, { "bitDepth", 1.0f }, { "rateReduce", 0.3f } }));
    // Starts below -1 so that the clipping is tested together with the hold.
    auto s = sweep (200, -1.5f, 0.8f);
    const auto warm = s;
    s.process (*dsp);
    // The first run ends 14 frames into a hold (200 = 6 x 31 + 14). Unless reset restarts the
    // hold, the second run begins out of phase and fails at once.
    dsp->reset();
    s = warm;
    s.process (*dsp, 0, -1, 13);
    for (size_t i = 0; i < warm.left.size(); ++i)
        ASSERT_EQ (s.left[i], juce::jlimit (-1.0f, 1.0f, warm.left[i - i % 31])) << i;
}

TEST (DistortionDsp, ToneTiltsAboveOneKilohertzByThreeDecibels)
{
    // Hard clip at 0 dB is linear for small signals, so only the shelf shapes them.
    struct Case { float tone; double hz, expectedDb, tolerance; };
    // Both plateaus are checked: 10 kHz lies well above the shelf's corner and 100 Hz well below
    // it. The tight 1e-9 demands that tone 0.5 leaves the signal practically untouched.
    const Case cases[] = {
        { 0.5f, 10000.0, 0.0, 1e-9 }, { 1.0f, 10000.0, 3.0, 0.25 }, { 0.0f, 10000.0, -3.0, 0.25 },
        { 1.0f, 100.0, 0.0, 0.1 },    { 0.0f, 100.0, 0.0, 0.1 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (gainDb (hardClip, c.tone, c.hz), c.expectedDb, c.tolerance) << c.tone << " at " << c.hz << " Hz";
}

TEST (DistortionDsp, PreparingForAnotherRateDesignsTheToneForIt)
{
    const auto values = distortion (tape, { { "tone", 0.9f } });
    auto moved = preparedEffect ("distortion", values, 44100.0);
    // Neither setParams nor reset follows, so prepare alone has to redo the rate-dependent state
    // from the values already held.
    moved->prepare (96000.0);
    auto fresh = preparedEffect ("distortion", values, 96000.0);
    auto a = Stereo::sine (4800, 5000.0, 0.3f, 96000.0), b = a;
    a.process (*moved);
    b.process (*fresh);
    EXPECT_EQ (a.left, b.left);
}

TEST (DistortionDsp, DriveGlidesOverFiveMillisecondsAfterTheFirstValues)
{
    // Hard clip passes 0.01 x the drive gain; 0 dB to +20 dB multiplies it by ten.
    auto dsp = preparedEffect ("distortion", distortion (hardClip, { { "driveDb", 0.0f } }));
    Stereo warm (256);
    std::fill (warm.left.begin(), warm.left.end(), 0.01f);
    warm.process (*dsp);
    EXPECT_FLOAT_EQ (warm.left.back(), 0.01f);

    // No reset here: the change has to reach a running processor for the glide to be seen.
    setValues (*dsp, distortion (hardClip, { { "driveDb", 20.0f } }));
    Stereo s (4800);
    std::fill (s.left.begin(), s.left.end(), 0.01f);
    s.process (*dsp);
    // The first of 240 frames covers about 0.4 % of the way from gain 1 to 10, giving roughly
    // 0.01037.
    EXPECT_LT (s.left[0], 0.0105f);                                  // no jump
    // 5 ms at 48 kHz is 240 frames, so index 239 ends the first time constant: 0.01 x (1 + 9 x
    // 0.632) = 0.0669.
    EXPECT_NEAR (s.left[239], 0.01f * (1.0f + 9.0f * (1.0f - std::exp (-1.0f))), 2e-4f);  // one time constant
    EXPECT_NEAR (s.left.back(), 0.1f, 2e-6f);  // a float glide comes to rest within 1e-5 of its target

    // A processor that never had values takes its first drive at once.
    auto fresh = createEffectDsp ("distortion");
    setValues (*fresh, distortion (hardClip, { { "driveDb", 20.0f } }));
    float l = 0.01f, r = 0.01f;
    fresh->process (&l, &r, 1);
    EXPECT_NEAR (l, 0.1f, 1e-6f);

    // Fewer than seven values change nothing.
    fresh->setParams (distortion (hardClip, { { "driveDb", 0.0f } }).data(), 6);
    // The call above wrote its output into l, so the input has to be set again.
    l = 0.01f;
    fresh->process (&l, &r, 1);
    // Had the 0 dB been accepted, the glide would already show: at 48 kHz the first frame would
    // give about 0.0996, far outside the tolerance.
    EXPECT_NEAR (l, 0.1f, 1e-6f);
}
