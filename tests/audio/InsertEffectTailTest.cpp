#include "InsertEffectSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace effecttest;

// This thread does not flush subnormals (the mix render would): each processor flushes them for its
// own block, so a fading tail (feedback, filter memories) never slows down in the subnormal range.
// It falls to zero or, where a one-pole filter's last steps are flushed away, rests a few steps
// above the smallest normal float (about -750 dB).
TEST (InsertEffectTails, SilenceAfterSoundFadesBelowAudibilityWithoutSubnormals)
{
    struct Case { const char* kind; std::vector<float> values; };
    const Case cases[] = {
        { "distortion", valuesOf ("distortion", { { "tone", 1.0f } }) },
        { "chorus", valuesOf ("chorus", { { "depth", 0.0f }, { "delayMs", 2.0f }, { "feedback", 0.5f } }) },
        { "delay", valuesOf ("delay", { { "sync", 0.0f }, { "timeMs", 1.0f }, { "feedback", 0.5f }, { "tone", 0.0f } }) },
        { "delay", valuesOf ("delay", { { "sync", 0.0f }, { "timeMs", 1.0f }, { "feedback", 0.5f }, { "tone", 1.0f }, { "pingPong", 1.0f } }) },
    };
    for (const auto& c : cases)
    {
        auto dsp = preparedEffect (c.kind, c.values);
        juce::Random r (3);
        Stereo s (96000);
        for (size_t i = 0; i < 4800; ++i)
        {
            s.left[i] = r.nextFloat() - 0.5f;
            s.right[i] = r.nextFloat() - 0.5f;
        }
        s.process (*dsp);
        int subnormals = 0;
        for (size_t i = 0; i < s.left.size(); ++i)
            subnormals += (std::fpclassify (s.left[i]) == FP_SUBNORMAL) + (std::fpclassify (s.right[i]) == FP_SUBNORMAL);
        EXPECT_EQ (subnormals, 0) << c.kind;
        for (size_t i = 48000; i < s.left.size(); ++i)
            ASSERT_TRUE (std::abs (s.left[i]) < 1e-36f && std::abs (s.right[i]) < 1e-36f) << c.kind << " frame " << i;
    }
}
