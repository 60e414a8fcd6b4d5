#include "InsertEffectSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace effecttest;

namespace
{
// Fully wet, unsynced, no feedback unless changed.
std::vector<float> delay (std::initializer_list<std::pair<const char*, float>> changes)
{
    auto values = valuesOf ("delay", { { "sync", 0.0f }, { "feedback", 0.0f }, { "mix", 1.0f } });
    const auto* type = findEffectType ("delay");
    for (const auto& [id, value] : changes)
        values[(size_t) type->paramIndex (id)] = value;
    return values;
}

// A block of `level` on the chosen inputs over frames [0, length): a low-frequency signal whose
// echoes have a flat middle in which the tone filter has settled.
Stereo pulse (int frames, int length, float leftLevel, float rightLevel)
{
    Stereo s (frames);
    for (int i = 0; i < length; ++i)
    {
        s.left[(size_t) i] = leftLevel;
        s.right[(size_t) i] = rightLevel;
    }
    return s;
}
} // namespace

TEST (DelayDsp, EchoesKeepTheirSideAndComeAtTheTimeInFrames)
{
    // Times beyond 4 s (a synced value can be) act as 4 s, below 1 ms as 1 ms.
    struct Case { double rate; float timeMs; int frames; };
    const Case cases[] = {
        { 48000.0, 250.0f, 12000 }, { 44100.0, 100.0f, 4410 },    { 96000.0, 4000.0f, 384000 },
        { 44100.0, 6000.0f, 176400 }, { 48000.0, 0.2f, 48 },
    };
    for (const auto& c : cases)
    {
        auto dsp = preparedEffect ("delay", delay ({ { "timeMs", c.timeMs } }), c.rate);
        Stereo s (c.frames + 40);
        s.left[0] = 1.0f;
        s.right[7] = -0.5f;
        s.process (*dsp);
        for (int i = 0; i < s.frames(); ++i)
        {
            ASSERT_EQ (s.left[(size_t) i], i == c.frames ? 1.0f : 0.0f) << c.timeMs << " ms at " << c.rate << ", frame " << i;
            ASSERT_EQ (s.right[(size_t) i], i == c.frames + 7 ? -0.5f : 0.0f) << c.timeMs << " ms at " << c.rate << ", frame " << i;
        }
    }

    // Fewer than seven values change nothing.
    auto dsp = preparedEffect ("delay", delay ({ { "timeMs", 1.0f } }));
    const auto longer = delay ({ { "timeMs", 2.0f } });
    dsp->setParams (longer.data(), 6);
    Stereo s (100);
    s.left[0] = 1.0f;
    s.process (*dsp);
    EXPECT_EQ (s.left[48], 1.0f);

    // Sync and division are resolved by the mix snapshot: the processor reads only the time.
    auto synced = preparedEffect ("delay", delay ({ { "sync", 1.0f }, { "division", 11.0f }, { "timeMs", 1.0f } }));
    Stereo t (100);
    t.left[0] = 1.0f;
    t.process (*synced);
    EXPECT_EQ (t.left[48], 1.0f);
}

TEST (DelayDsp, EachRepeatIsTheFeedbackBelowTheOneBefore)
{
    // With the tone open (0.5) low frequencies repeat at the feedback: 0.95 lowers each by 0.45 dB.
    for (float feedback : { 0.95f, 0.5f })
    {
        auto dsp = preparedEffect ("delay", delay ({ { "timeMs", 100.0f }, { "feedback", feedback } }));
        auto s = pulse (6 * 4800, 1200, 0.5f, 0.25f);
        s.process (*dsp);
        EXPECT_EQ (s.left[4800 + 1000], 0.5f) << feedback;  // the first echo is the input itself
        EXPECT_EQ (s.right[4800 + 1000], 0.25f) << feedback;
        for (int repeat = 2; repeat <= 5; ++repeat)
        {
            const size_t at = (size_t) (repeat * 4800 + 1000), before = at - 4800;
            EXPECT_NEAR (s.left[at] / s.left[before], feedback, 1e-5f) << feedback << " repeat " << repeat;
            EXPECT_NEAR (s.right[at] / s.right[before], feedback, 1e-5f) << feedback << " repeat " << repeat;
        }
        if (feedback == 0.95f)
        {
            EXPECT_NEAR (20.0 * std::log10 (s.left[3 * 4800 + 1000] / s.left[2 * 4800 + 1000]), -0.4455, 1e-3);
        }
    }
}

TEST (DelayDsp, TheFirstEchoIsUnfilteredAndTheToneShapesTheRepeats)
{
    // 10 ms (480 frames), feedback 0.5. The second echo starts at 0.5 x the filters' first sample and
    // keeps its sum (DC) through the low pass (tone up to 0.5) or loses it to the high pass above.
    struct Case { float tone; float secondEchoStart; float secondEchoSum; };
    const Case cases[] = {
        { 0.0f, 0.0316770f, 0.5f },   // low pass at 500 Hz
        { 0.25f, 0.2133436f, 0.5f },  // at 4250 Hz
        { 0.5f, 0.4704177f, 0.5f },   // open: at 0.45 of the rate
        { 0.75f, 0.4121603f, 0.0f },  // and a high pass at 1010 Hz
        { 1.0f, 0.3620643f, 0.0f },   // at 2000 Hz
    };
    for (const auto& c : cases)
    {
        auto dsp = preparedEffect ("delay", delay ({ { "timeMs", 10.0f }, { "feedback", 0.5f }, { "tone", c.tone } }));
        Stereo s (1440);
        s.left[0] = s.right[0] = 1.0f;
        s.process (*dsp);
        for (size_t i = 1; i < 960; ++i)
            ASSERT_EQ (s.left[i], i == 480 ? 1.0f : 0.0f) << c.tone << " frame " << i;
        EXPECT_NEAR (s.left[960], c.secondEchoStart, 1e-6f) << c.tone;
        double sum = 0.0;
        for (size_t i = 960; i < 1440; ++i)
            sum += s.left[i];
        EXPECT_NEAR (sum, c.secondEchoSum, 1e-5) << c.tone;
        EXPECT_EQ (s.right, s.left) << c.tone;
    }
}

TEST (DelayDsp, PingPongStartsOnTheLeftAtHalfLevelAndChangesSideEveryRepeat)
{
    // 50 ms (2400 frames), feedback 0.5, tone open: echo k comes on the left for odd k, the right
    // for even k, at 0.5 x the summed input x 0.5^(k - 1); the other side stays silent.
    struct Case { float left, right; };
    for (const auto& c : { Case { 0.0f, 0.8f }, Case { 0.8f, 0.0f }, Case { 0.4f, 0.4f } })
    {
        auto dsp = preparedEffect ("delay", delay ({ { "timeMs", 50.0f }, { "feedback", 0.5f }, { "pingPong", 1.0f } }));
        auto s = pulse (5 * 2400, 600, c.left, c.right);
        s.process (*dsp);
        float expected = 0.4f;
        for (int echo = 1; echo <= 4; ++echo)
        {
            const size_t at = (size_t) (echo * 2400 + 500);
            const auto& loud = echo % 2 == 1 ? s.left : s.right;
            const auto& silent = echo % 2 == 1 ? s.right : s.left;
            EXPECT_NEAR (loud[at], expected, 1e-6f) << c.left << "/" << c.right << " echo " << echo;
            EXPECT_EQ (silent[at], 0.0f) << c.left << "/" << c.right << " echo " << echo;
            expected *= 0.5f;
        }
    }
}

TEST (DelayDsp, ATimeChangeGlidesOverSixtyMillisecondsWithoutAClick)
{
    // Fed its frame numbers, the wet output reads back the delay in frames.
    auto dsp = preparedEffect ("delay", delay ({ { "timeMs", 100.0f } }));
    auto ramp = Stereo::ramp (90000);
    const auto delayAt = [&] (int n) { return n - (double) ramp.left[(size_t) n]; };
    ramp.process (*dsp, 0, 48000);  // the first second at 100 ms
    ASSERT_EQ (delayAt (47999), 4800.0);
    setValues (*dsp, delay ({ { "timeMs", 500.0f } }));
    ramp.process (*dsp, 48000);
    EXPECT_LT (delayAt (48000), 4810.0);                                                   // no jump
    EXPECT_NEAR (delayAt (48000 + 2879), 4800.0 + 19200.0 * (1.0 - std::exp (-1.0)), 1.0);  // one time constant
    EXPECT_NEAR (delayAt (89999), 24000.0, 0.05);

    // A 100 Hz sine of 0.5 moves at most 0.0066 a frame. 100 ms and 512.5 ms are 41.25 cycles
    // apart, so a jump would step by about 0.7; the glide bends the pitch and keeps the steps small.
    auto sineDelay = preparedEffect ("delay", delay ({ { "timeMs", 100.0f } }));
    auto s = Stereo::sine (96000, 100.0, 0.5f);
    s.process (*sineDelay, 0, 48000);
    setValues (*sineDelay, delay ({ { "timeMs", 512.5f } }));
    s.process (*sineDelay, 48000);
    const float before = largestStep (s.left, 5000, 48000), during = largestStep (s.left, 48000, 96000);
    EXPECT_LT (before, 0.0066f);
    EXPECT_LT (during, 0.05f);
    EXPECT_GT (during, 2.0f * before);  // the pitch did bend
}

TEST (DelayDsp, PreparingForAnotherRateKeepsTheTimeAndToneOfItsValues)
{
    // Values set at 48 kHz, then prepared for 96 kHz: the same as a delay set up at 96 kHz.
    const auto values = delay ({ { "timeMs", 250.0f }, { "feedback", 0.5f }, { "tone", 0.2f } });
    auto moved = preparedEffect ("delay", values, 48000.0);
    moved->prepare (96000.0);
    auto fresh = preparedEffect ("delay", values, 96000.0);
    Stereo a (60000), b (60000);
    a.left[0] = b.left[0] = 1.0f;
    a.process (*moved);
    b.process (*fresh);
    EXPECT_EQ (a.left[24000], 1.0f);
    EXPECT_EQ (a.left, b.left);
}
