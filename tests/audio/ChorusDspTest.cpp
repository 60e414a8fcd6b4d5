#include "InsertEffectSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace effecttest;

namespace
{
constexpr double pi = juce::MathConstants<double>::pi;

std::vector<float> chorus (std::initializer_list<std::pair<const char*, float>> changes)
{
    auto values = valuesOf ("chorus", { { "feedback", 0.0f }, { "mix", 1.0f } });
    const auto* type = findEffectType ("chorus");
    for (const auto& [id, value] : changes)
        values[(size_t) type->paramIndex (id)] = value;
    return values;
}

struct Delays
{
    std::vector<double> left, right;
};

// The delay of each tap in frames, frame by frame, over `frames` frames of a ramp from `start`.
Delays measuredDelays (EffectDsp& dsp, int frames, int start = 0)
{
    auto s = Stereo::ramp (frames, start);
    s.process (dsp);
    Delays d;
    for (int i = 0; i < frames; ++i)
    {
        d.left.push_back (start + i - (double) s.left[(size_t) i]);
        d.right.push_back (start + i - (double) s.right[(size_t) i]);
    }
    return d;
}
} // namespace

TEST (ChorusDsp, WithoutDepthEachSideEchoesAtTheDelayAndFeedbackHalvesEveryRepeat)
{
    // 5 ms is 240 frames at 48 kHz; an impulse on the left at frame 0 and on the right at frame 10.
    for (float mix : { 1.0f, 0.5f })
    {
        auto dsp = preparedEffect ("chorus", chorus ({ { "depth", 0.0f }, { "delayMs", 5.0f }, { "feedback", 0.5f }, { "mix", mix } }));
        Stereo s (1000);
        s.left[0] = 1.0f;
        s.right[10] = 1.0f;
        s.process (*dsp);
        for (int i = 0; i < 1000; ++i)
        {
            const float dry = i == 0 ? 1.0f - mix : 0.0f;
            const float echo = i == 240 ? 1.0f : i == 480 ? 0.5f : i == 720 ? 0.25f : i == 960 ? 0.125f : 0.0f;
            ASSERT_EQ (s.left[(size_t) i], dry + mix * echo) << mix << " frame " << i;
            const float dryRight = i == 10 ? 1.0f - mix : 0.0f;
            const float echoRight = i == 250 ? 1.0f : i == 490 ? 0.5f : i == 730 ? 0.25f : i == 970 ? 0.125f : 0.0f;
            ASSERT_EQ (s.right[(size_t) i], dryRight + mix * echoRight) << mix << " frame " << i;
        }
    }
}

TEST (ChorusDsp, TapsSwingAroundTheDelayAndWidthShiftsTheRightPhase)
{
    // 1 Hz, 7 ms (336 frames), depth 0.5 (a swing of 5 ms, 240 frames); the right tap's modulation
    // runs width x half a cycle ahead: width 0.5 gives a cosine against the left's sine.
    for (float width : { 0.0f, 0.5f, 1.0f })
    {
        auto dsp = preparedEffect ("chorus", chorus ({ { "rateHz", 1.0f }, { "depth", 0.5f }, { "delayMs", 7.0f }, { "width", width } }));
        const auto d = measuredDelays (*dsp, 24000);
        for (size_t n = 1000; n < 24000; n += 7)
        {
            const double phase = 2.0 * pi * (double) n / 48000.0;
            ASSERT_NEAR (d.left[n], 336.0 + 240.0 * std::sin (phase), 0.02) << width << " frame " << n;
            ASSERT_NEAR (d.right[n], 336.0 + 240.0 * std::sin (phase + width * pi), 0.02) << width << " frame " << n;
        }
        if (width == 0.5f)  // a quarter cycle in, the left tap is at its longest and the right one back at 7 ms
        {
            EXPECT_NEAR (d.left[12000], 576.0, 0.02);
            EXPECT_NEAR (d.right[12000], 336.0, 0.02);
        }
    }
}

TEST (ChorusDsp, ATapNeverComesCloserThanOneFrame)
{
    // 2 ms with depth 1 would swing from -384 to 576 frames: the short side stops at one frame.
    auto dsp = preparedEffect ("chorus", chorus ({ { "rateHz", 5.0f }, { "depth", 1.0f }, { "delayMs", 2.0f } }));
    const auto d = measuredDelays (*dsp, 20000);
    const auto [shortest, longest] = std::minmax_element (d.left.begin() + 1000, d.left.end());
    EXPECT_NEAR (*shortest, 1.0, 1e-3);
    EXPECT_NEAR (*longest, 576.0, 0.05);

    // Fewer than six values change nothing.
    auto values = chorus ({ { "depth", 0.0f }, { "delayMs", 20.0f } });
    dsp->setParams (values.data(), 5);
    const auto after = measuredDelays (*dsp, 10000, 20000);  // a whole cycle
    EXPECT_NEAR (*std::min_element (after.left.begin(), after.left.end()), 1.0, 1e-3);
}

TEST (ChorusDsp, DelayDepthAndWidthChangesGlideWithoutAClick)
{
    const auto before = chorus ({ { "rateHz", 0.5f }, { "depth", 0.2f }, { "delayMs", 2.0f }, { "width", 0.0f } });
    const auto after = chorus ({ { "rateHz", 0.5f }, { "depth", 1.0f }, { "delayMs", 25.0f }, { "width", 1.0f } });

    // A 20 Hz sine of 0.5 moves at most 0.0013 a frame. The settings change back and forth five
    // times: had the taps jumped (by 23 ms, about half a cycle) the output would step by up to 1 at each.
    auto dsp = preparedEffect ("chorus", before);
    auto s = Stereo::sine (86400, 20.0, 0.5f);
    const int cuts[] = { 0, 14400, 28877, 43301, 57700, 72013, 86400 };  // not on block boundaries
    for (int k = 0; k + 1 < 7; ++k)
    {
        if (k > 0)
            setValues (*dsp, k % 2 == 1 ? after : before);
        s.process (*dsp, cuts[k], cuts[k + 1]);
    }
    EXPECT_LT (largestStep (s.left, 4800, 14400), 0.0014f);
    EXPECT_LT (largestStep (s.left, 4800, s.left.size()), 0.004f);
    EXPECT_LT (largestStep (s.right, 4800, s.right.size()), 0.004f);

    // The base delay moves 63 % of the way in 60 ms (2880 frames): from 96 to 1200 frames.
    auto fixed = preparedEffect ("chorus", chorus ({ { "depth", 0.0f }, { "delayMs", 2.0f } }));
    measuredDelays (*fixed, 2000);
    setValues (*fixed, chorus ({ { "depth", 0.0f }, { "delayMs", 25.0f } }));
    const auto d = measuredDelays (*fixed, 40000, 2000);
    EXPECT_LT (d.left[0], 97.0);
    EXPECT_NEAR (d.left[2879], 96.0 + 1104.0 * (1.0 - std::exp (-1.0)), 2.0);
    EXPECT_NEAR (d.left[39999], 1200.0, 0.05);
}
