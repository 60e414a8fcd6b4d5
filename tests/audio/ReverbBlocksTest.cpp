#include "audio/effects/reverb/BandDecayFilter.h"
#include "audio/effects/reverb/ControlSmoothers.h"
#include "audio/effects/reverb/DecayTimes.h"
#include "audio/effects/reverb/DusklineEngine.h"
#include "audio/effects/reverb/LinearDelayLine.h"
#include "audio/effects/reverb/LumetEngine.h"
#include "audio/effects/reverb/OnnefoldEngine.h"
#include "audio/effects/reverb/PitchShiftVoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Tidewrack;

TEST (ReverbBlocks, ControlsGlideOverTheirTimesAndUpdateEvery16Samples)
{
    ControlSmoothers c;
    c.prepare (48000.0);
    EXPECT_EQ (c.size.getCurrentValue(), 0.5f);
    EXPECT_EQ (c.character.getCurrentValue(), 0.0f);
    EngineParameters p;
    p.size = 2.0f;                               // limited to 1
    p.tone = std::numeric_limits<float>::quiet_NaN();  // counts as 0
    p.lowDecay = 0.5f;                           // unchanged: no glide
    p.character = 1.0f;
    c.setTargets (p);
    ControlSmoothers::Values v {};
    for (int i = 0; i < 959; ++i)
        v = c.next();
    EXPECT_LT (v.size, 1.0f);
    // The same targets again do not restart the glides under way.
    c.setTargets (p);
    v = c.next();  // step 960 of 20 ms
    EXPECT_EQ (v.size, 1.0f);
    EXPECT_EQ (v.tone, 0.0f);
    EXPECT_EQ (v.lowDecay, 0.5f);
    EXPECT_LT (v.character, 1.0f);  // 40 ms: 1920 steps
    for (int i = 0; i < 960; ++i)
        v = c.next();
    EXPECT_EQ (v.character, 1.0f);

    int updates = 0, first = -1;
    for (int i = 1; i <= 64; ++i)
        if (c.countSample())
        {
            ++updates;
            if (first < 0)
                first = i;
        }
    EXPECT_EQ (updates, 4);
    EXPECT_EQ (first, 16);
}

// The lines give the framework delay line's samples bit for bit, whole and fractional delays,
// delays beyond the capacity (limited) and below 0 included, after a reset as well.
TEST (ReverbBlocks, DelayLineMatchesTheFrameworksLinearDelayLine)
{
    for (const int capacity : { 1, 5, 1000 })
    {
        LinearDelayLine line;
        line.setMaximumDelayInSamples (capacity);
        juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> framework;
        framework.setMaximumDelayInSamples (capacity);
        framework.prepare ({ 48000.0, 256, 1 });
        ASSERT_EQ (line.maximumDelayInSamples(), framework.getMaximumDelayInSamples());
        juce::Random r (capacity);
        for (int i = 0; i < 20000; ++i)
        {
            if (i == 12345)
            {
                line.reset();
                framework.reset();
            }
            const float range = (float) line.maximumDelayInSamples() + 10.0f;
            float delay = r.nextFloat() * range - 5.0f;
            if (i % 3 == 0)
                delay = std::floor (delay);
            const float x = r.nextFloat() - 0.5f;
            ASSERT_EQ (line.popSample (delay), framework.popSample (0, juce::jlimit (0.0f, (float) framework.getMaximumDelayInSamples(), delay), true)) << capacity << " " << i;
            line.pushSample (x);
            framework.pushSample (0, x);
        }
    }
}

TEST (ReverbBlocks, BandDecayFilterSplitsIntoBandsThatSumToTheInput)
{
    // Equal gains: the three bands add back up to the input times the gain.
    BandDecayFilter f;
    f.set (BandDecayFilter::crossoversFor (48000.0, 200.0f, 4000.0f), 0.7f, 0.7f, 0.7f);
    juce::Random r (1);
    for (int i = 0; i < 1000; ++i)
    {
        const float x = r.nextFloat() - 0.5f;
        ASSERT_NEAR (f.process (x), 0.7f * x, 1e-6f);
    }

    // Direct current is all low band; a gain above 0.995 acts as 0.995.
    BandDecayFilter dc;
    dc.set (BandDecayFilter::crossoversFor (48000.0, 200.0f, 4000.0f), 1.5f, 0.0f, 0.0f);
    float y = 0.0f;
    for (int i = 0; i < 48000; ++i)
        y = dc.process (1.0f);
    EXPECT_NEAR (y, 0.995f, 1e-5f);

    // Crossovers: 10 Hz is used as 20 Hz; a high one below the low one + 20 Hz is raised to it.
    const auto a = BandDecayFilter::crossoversFor (48000.0, 10.0f, 25.0f);
    const auto b = BandDecayFilter::crossoversFor (48000.0, 20.0f, 40.0f);
    EXPECT_EQ (a.cLow, b.cLow);
    EXPECT_EQ (a.cHigh, b.cHigh);
    EXPECT_NEAR (b.cLow, 1.0 - std::exp (-2.0 * juce::MathConstants<double>::pi * 20.0 / 48000.0), 1e-7);
}

TEST (ReverbBlocks, LoopGainFallsSixtyDecibelsOverTheDecayTime)
{
    EXPECT_NEAR (loopGainFor (0.1f, 40.0f), std::pow (10.0, -0.0075), 1e-6);
    EXPECT_NEAR (loopGainFor (0.05f, 1.0f), std::pow (10.0, -0.15), 1e-6);
    EXPECT_EQ (loopGainFor (0.000001f, 40.0f), 0.995f);  // never above 0.995
    EXPECT_EQ (loopGainFor (-1.0f, 1.0f), 0.995f);       // no negative loops
    EXPECT_NEAR (loopGainFor (0.001f, 0.0f), 0.001f, 1e-7f);  // decay floored at 1 ms
}

TEST (ReverbBlocks, DecayTimesSpanEachEnginesRange)
{
    struct Case
    {
        const DecayConstants& k;
        float size, tone, lowDecay, low, mid, high;
    };
    const Case cases[] = {
        { dusklineDecay, 0.0f, 0.65f, 0.5f, 0.65f, 0.65f, 0.65f },
        { dusklineDecay, 1.0f, 0.65f, 0.5f, 24.0f, 24.0f, 24.0f },
        { dusklineDecay, 1.0f, 1.0f, 1.0f, 40.0f, 24.0f, 37.14f },  // low band limited to 40 s
        { lumetDecay, 0.0f, 0.0f, 0.0f, 0.4948f, 0.75f, 0.3698f },
        { lumetDecay, 1.0f, 0.6f, 0.5f, 18.0f, 18.0f, 18.0f },
        { onnefoldDecay, 0.0f, 0.65f, 0.5f, 0.8f, 0.8f, 0.8f },
        { onnefoldDecay, 1.0f, 1.0f, 1.0f, 45.0f, 30.0f, 40.0f },  // both limited
    };
    for (const auto& c : cases)
    {
        const auto t = decayTimesFor (c.k, c.size, c.tone, c.lowDecay);
        EXPECT_NEAR (t.mid, c.mid, 0.01f * c.mid) << c.size;
        EXPECT_NEAR (t.low, c.low, 0.01f * c.low) << c.size;
        EXPECT_NEAR (t.high, c.high, 0.01f * c.high) << c.size;
    }
}

TEST (ReverbBlocks, EngineLineLengthsFollowTheSize)
{
    DusklineEngine duskline;
    duskline.prepare ({ 48000.0, 256, 2 });
    const float dusklineMs[] = { 40, 55, 70, 90, 110, 130, 160, 190 };
    LumetEngine lumet;
    lumet.prepare ({ 48000.0, 256, 2 });
    const float lumetMs[] = { 80, 110, 140, 170, 210, 250 };
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_NEAR (duskline.requestedLengthOf (i, 0.0f), dusklineMs[i] * 0.5f * 48.0f, 0.01f);
        EXPECT_NEAR (duskline.requestedLengthOf (i, 1.0f), dusklineMs[i] * 2.0f * 48.0f, 0.01f);
        // Prepared at size 0.5 without a glide.
        EXPECT_NEAR (duskline.line (i).presentLength(), dusklineMs[i] * 1.25f * 48.0f, 0.01f);
    }
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_NEAR (lumet.requestedLengthOf (i, 0.0f), lumetMs[i] * 0.6f * 48.0f, 0.01f);
        EXPECT_NEAR (lumet.requestedLengthOf (i, 1.0f), lumetMs[i] * 2.0f * 48.0f, 0.02f);
    }

    OnnefoldEngine onnefold;
    onnefold.prepare ({ 48000.0, 256, 2 });
    const int stages[2][4] = { { 350, 629, 1138, 1819 }, { 427, 754, 1301, 1982 } };
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ (onnefold.stageLength (side, k), stages[side][k]) << side << " " << k;
    EXPECT_FLOAT_EQ (onnefold.tankLengthA(), 0.2125f * 48000.0f);
    EXPECT_FLOAT_EQ (onnefold.tankLengthB(), 0.2125f * 48000.0f);
    // Character 0: the stages are plain delays, so a pass is the tank plus the stage lengths.
    EXPECT_EQ (onnefold.allPassGain(), 0.0f);
    EXPECT_NEAR (onnefold.loopSeconds (0, 1000.0f, 10200.0f), (10200.0 + 350 + 629 + 1138 + 1819) / 48000.0, 1e-6);
}

TEST (ReverbBlocks, LumetShimmerAmountsFollowTheCharacter)
{
    struct Case
    {
        float character, fifth, octave;
    };
    const Case cases[] = { { 0.0f, 0.0f, 0.0f }, { 0.3f, 0.36f * std::sin (juce::MathConstants<float>::pi / 3.0f), 0.0f },
                           { 0.45f, 0.36f, 0.0467f }, { 0.9f, 0.0f, 0.4f * 0.8571f * 0.8571f * (3.0f - 2.0f * 0.8571f) },
                           { 1.0f, 0.0f, 0.4f }, { 5.0f, 0.0f, 0.4f } };
    for (const auto& c : cases)
    {
        const auto s = LumetEngine::shimmerFor (c.character);
        EXPECT_NEAR (s.fifth, c.fifth, 1e-3f) << c.character;
        EXPECT_NEAR (s.octave, c.octave, 1e-3f) << c.character;
    }
}

TEST (ReverbBlocks, PitchShiftVoiceShiftsBySweepingTwoTaps)
{
    PitchShiftVoice fifth (1.4983071f, 0.125f);
    fifth.prepare (44100.0);
    EXPECT_EQ (fifth.bufferSize(), 3530);
    EXPECT_FLOAT_EQ (fifth.minimumDelay(), 441.0f);
    EXPECT_FLOAT_EQ (fifth.maximumDelay(), 3528.0f);

    // Unison passes the input unchanged.
    PitchShiftVoice unison (1.0f, 0.0f);
    unison.prepare (48000.0);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (unison.process ((float) i), (float) i);

    // An octave up doubles a 300 Hz sine: count the zero crossings of one second after the
    // 50 ms glide from unison.
    PitchShiftVoice octave (2.0f, 0.625f);
    octave.prepare (48000.0);
    int crossings = 0;
    float previous = 0.0f;
    for (int i = 0; i < 96000; ++i)
    {
        const float y = octave.process (std::sin (2.0f * juce::MathConstants<float>::pi * 300.0f * (float) i / 48000.0f));
        if (i >= 48000 && (y > 0.0f) != (previous > 0.0f))
            ++crossings;
        previous = y;
    }
    EXPECT_NEAR (crossings, 1200, 30);
    EXPECT_EQ (octave.currentRatio(), 2.0f);
}

// A one-channel block gets only the left output, and that equals the left output of a stereo
// block whose right input is the left one.
TEST (ReverbBlocks, OneChannelBlocksFeedTheRightLinesWithTheLeftInput)
{
    const std::function<std::unique_ptr<IEngine>()> makers[] = { [] { return std::make_unique<DusklineEngine>(); },
                                                                  [] { return std::make_unique<LumetEngine>(); },
                                                                  [] { return std::make_unique<OnnefoldEngine>(); } };
    for (const auto& make : makers)
    {
        auto mono = make(), stereo = make();
        for (auto* e : { mono.get(), stereo.get() })
            e->prepare ({ 48000.0, 256, 2 });
        juce::Random r (3);
        for (int b = 0; b < 40; ++b)
        {
            float one[256], left[256], right[256];
            for (int i = 0; i < 256; ++i)
                one[i] = left[i] = right[i] = b < 4 ? r.nextFloat() - 0.5f : 0.0f;
            float* monoChannels[] = { one };
            float* stereoChannels[] = { left, right };
            juce::dsp::AudioBlock<float> monoBlock (monoChannels, 1, 256), stereoBlock (stereoChannels, 2, 256);
            mono->process (juce::dsp::ProcessContextReplacing<float> (monoBlock));
            stereo->process (juce::dsp::ProcessContextReplacing<float> (stereoBlock));
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ (one[i], left[i]) << b << " " << i;
        }
    }
}

// Duskline and Lumet have no direct path: an impulse is heard only once the shortest line (its
// length swinging by the 1 % modulation) has delivered it; before that the output is silent.
TEST (ReverbBlocks, ImpulseReachesTheOutputAfterTheShortestLine)
{
    DusklineEngine duskline;
    LumetEngine lumet;
    const std::pair<IEngine*, float> cases[] = { { &duskline, 40.0f * 1.25f * 48.0f }, { &lumet, 80.0f * 1.3f * 48.0f } };
    for (const auto& [engine, shortest] : cases)
    {
        engine->prepare ({ 48000.0, 256, 2 });
        std::vector<float> left (12000), right (12000);
        left[0] = right[0] = 1.0f;
        for (int start = 0; start < 12000; start += 256)
        {
            float* channels[] = { left.data() + start, right.data() + start };
            juce::dsp::AudioBlock<float> block (channels, 2, (size_t) std::min (256, 12000 - start));
            engine->process (juce::dsp::ProcessContextReplacing<float> (block));
        }
        int onset = 0;
        while (onset < 12000 && left[(size_t) onset] == 0.0f && right[(size_t) onset] == 0.0f)
            ++onset;
        EXPECT_GE (onset, (int) (0.99f * shortest) - 1) << shortest;
        EXPECT_LE (onset, (int) (1.01f * shortest) + 1) << shortest;
    }
}
