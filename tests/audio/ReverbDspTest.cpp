#include "AllocationCounter.h"

#include "audio/effects/EffectNode.h"
#include "audio/effects/ReverbDecayEnvelope.h"
#include "audio/effects/ReverbDsp.h"
#include "model/EffectCatalogue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

using namespace marrowick::lab;

namespace
{
constexpr double rate = 48000.0;
enum Param
{
    algorithm = 0,
    size = 1,
    preDelayMs = 2,
    tone = 3,
    lowDecay = 4,
    character = 5,
    width = 6,
    mix = 7
};
constexpr const char* engineNames[] = { "Classic", "Duskline", "Lumet", "Onnefold" };

std::vector<float> reverbValues (int engine, std::initializer_list<std::pair<Param, float>> changes = {})
{
    auto values = findEffectType ("reverb")->defaultParameters();
    values[algorithm] = (float) engine;
    for (const auto& [index, value] : changes)
        values[(size_t) index] = value;
    return values;
}

// As the effect node prepares its processor.
std::unique_ptr<EffectDsp> prepared (const std::vector<float>& values, double sampleRate = rate)
{
    auto dsp = createEffectDsp ("reverb");
    dsp->prepare (sampleRate);
    dsp->setParams (values.data(), (int32_t) values.size());
    dsp->reset();
    return dsp;
}

struct Stereo
{
    std::vector<float> left, right;
    explicit Stereo (size_t n) : left (n), right (n) {}
};

Stereo noise (size_t n, int seed, float level = 1.0f)
{
    juce::Random r (seed);
    Stereo s (n);
    for (size_t i = 0; i < n; ++i)
    {
        s.left[i] = level * (r.nextFloat() * 2.0f - 1.0f);
        s.right[i] = level * (r.nextFloat() * 2.0f - 1.0f);
    }
    return s;
}

// In blocks of 256 frames (the last one shorter).
void run (EffectDsp& dsp, Stereo& s)
{
    for (size_t start = 0; start < s.left.size(); start += 256)
        dsp.process (s.left.data() + start, s.right.data() + start, (int32_t) std::min<size_t> (256, s.left.size() - start));
}

Stereo impulseResponse (EffectDsp& dsp, size_t n)
{
    Stereo s (n);
    s.left[0] = s.right[0] = 1.0f;
    run (dsp, s);
    return s;
}

size_t firstNonZero (const Stereo& s)
{
    for (size_t i = 0; i < s.left.size(); ++i)
        if (s.left[i] != 0.0f || s.right[i] != 0.0f)
            return i;
    return s.left.size();
}
} // namespace

// The framework reverb under Classic starts with a dry level of 0.8 and glides its levels over
// 10 ms; the wet path must not carry any of the input before the first echo, in a fresh node,
// after a reset (as when bypass ends) and when Classic is chosen again.
TEST (ReverbDsp, ClassicWetPathCarriesNoDryInputFromTheFirstSample)
{
    const auto values = reverbValues (0, { { preDelayMs, 0.0f }, { mix, 0.25f } });
    const auto input = noise (256, 5);
    const auto expectThreeQuarters = [&] (const Stereo& out, const char* when) {
        for (size_t i = 0; i < 256; ++i)
        {
            ASSERT_EQ (out.left[i], 0.75f * input.left[i]) << when << ", frame " << i;
            ASSERT_EQ (out.right[i], 0.75f * input.right[i]) << when << ", frame " << i;
        }
    };

    EffectNode node ("r", "reverb", values, false, rate, false);
    auto fresh = input;
    node.process (fresh.left.data(), fresh.right.data(), 256);
    expectThreeQuarters (fresh, "fresh node");

    auto dsp = prepared (values);
    auto tail = noise (4800, 6);
    run (*dsp, tail);
    dsp->reset();
    auto afterReset = input;
    run (*dsp, afterReset);
    expectThreeQuarters (afterReset, "after a reset");

    const auto duskline = reverbValues (1, { { preDelayMs, 0.0f }, { mix, 0.25f } });
    dsp->setParams (duskline.data(), 8);
    run (*dsp, tail);
    dsp->setParams (values.data(), 8);
    auto chosenAgain = input;
    run (*dsp, chosenAgain);
    expectThreeQuarters (chosenAgain, "chosen again");
}

// 60 s of full-scale noise at the longest decay each engine offers (size, tone and low decay at 1,
// so the loop gains are at their highest), without and with full character: every sample finite,
// the peak below 16 (24 dB over the input; the engines settle at peaks of 0.8 to 5.6) and, once
// the tail has built up (by 30 s even the 45 s band has reached 99.99 % of its steady energy),
// the level no longer rising.
TEST (ReverbDsp, SoakAtTheLongestDecayStaysBoundedAndFinite)
{
    const size_t seconds = 60, n = seconds * (size_t) rate;
    for (int engine = 0; engine < 4; ++engine)
        for (const float c : { 0.0f, 1.0f })
        {
            auto dsp = prepared (reverbValues (engine, { { size, 1.0f }, { tone, 1.0f }, { lowDecay, 1.0f }, { character, c }, { mix, 1.0f }, { preDelayMs, 0.0f } }));
            juce::Random r (engine + 10);
            std::vector<double> secondEnergy (seconds, 0.0);
            float peak = 0.0f;
            bool finite = true;
            float left[256], right[256];
            for (size_t start = 0; start < n; start += 256)
            {
                for (int i = 0; i < 256; ++i)
                {
                    left[i] = r.nextFloat() * 2.0f - 1.0f;
                    right[i] = r.nextFloat() * 2.0f - 1.0f;
                }
                dsp->process (left, right, 256);
                for (int i = 0; i < 256; ++i)
                {
                    finite = finite && std::isfinite (left[i]) && std::isfinite (right[i]);
                    peak = std::max ({ peak, std::abs (left[i]), std::abs (right[i]) });
                    secondEnergy[std::min (seconds - 1, (start + (size_t) i) / (size_t) rate)] += (double) left[i] * left[i] + (double) right[i] * right[i];
                }
            }
            const auto rmsOf = [&] (size_t from, size_t to) {
                double e = 0.0;
                for (size_t s = from; s < to; ++s)
                    e += secondEnergy[s];
                return std::sqrt (e / (double) ((to - from) * 2 * (size_t) rate));
            };
            const double settledRms = rmsOf (30, 40), lastRms = rmsOf (50, 60);
            EXPECT_TRUE (finite) << engineNames[engine] << " character " << c;
            EXPECT_LT (peak, 16.0f) << engineNames[engine] << " character " << c;
            EXPECT_LT (lastRms, 1.1 * settledRms) << engineNames[engine] << " character " << c;
        }
}

// The wet signal starts the pre-delay later than it does without one, at every project rate (so
// the ring holds 250 ms at 96 kHz): a fractional pre-delay starts at its whole part (the first
// interpolated sample carries part of the input) and one below a sample is no pre-delay. Classic
// and Onnefold (whose output carries the diffused input at once) start exactly then; Duskline and
// Lumet start when the first line's read reaches the impulse, and their lines' lengths swing by
// 1 % with slow sines that are at another phase when the impulse arrives later, so they may start
// up to 1.5 % of their own delay away.
TEST (ReverbDsp, WetOnsetFollowsThePreDelay)
{
    for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
        for (int engine = 0; engine < 4; ++engine)
        {
            const auto onset = [&] (float ms) {
                auto dsp = prepared (reverbValues (engine, { { preDelayMs, ms }, { mix, 1.0f } }), sampleRate);
                return firstNonZero (impulseResponse (*dsp, (size_t) (0.5 * sampleRate)));
            };
            const size_t own = onset (0.0f);
            ASSERT_LT (own, (size_t) (0.25 * sampleRate)) << engineNames[engine];
            const bool modulated = engine == 1 || engine == 2;
            const double tolerance = modulated ? 0.015 * (double) own : 0.0;
            EXPECT_EQ (own == 0, engine == 3) << engineNames[engine];
            for (const float ms : { 0.01f, 10.0f, 37.7f, 100.0f, 250.0f })
            {
                const auto delay = std::floor ((double) ms * sampleRate / 1000.0);
                EXPECT_NEAR ((double) onset (ms), (double) own + delay, tolerance)
                    << engineNames[engine] << " at " << ms << " ms, " << sampleRate << " Hz";
            }
        }
}

// Width 0 leaves a mono wet signal: both channels equal at every sample, for a stereo input whose
// channels differ; Classic gets the width inside its engine, the others through mid/side.
TEST (ReverbDsp, WidthZeroGivesIdenticalChannels)
{
    for (int engine = 0; engine < 4; ++engine)
    {
        auto dsp = prepared (reverbValues (engine, { { width, 0.0f }, { mix, 1.0f }, { character, 0.7f } }));
        auto s = noise (48000, 2);
        run (*dsp, s);
        size_t differing = 0;
        for (size_t i = 0; i < s.left.size(); ++i)
            differing += s.left[i] != s.right[i];
        EXPECT_EQ (differing, 0u) << engineNames[engine];
        EXPECT_GT (std::abs (s.left[30000]), 0.0f) << engineNames[engine];

        auto wide = prepared (reverbValues (engine, { { width, 1.0f }, { mix, 1.0f }, { character, 0.7f } }));
        auto w = noise (48000, 2);
        run (*wide, w);
        EXPECT_NE (w.left[30000], w.right[30000]) << engineNames[engine];
    }
}

TEST (ReverbDsp, ParameterVectorSelectsTheEngineAndIsIgnoredWhenShort)
{
    // The nearest integer (halves to even) limited to 0..3; not a number chooses 0.
    const std::pair<float, int> choices[] = { { 7.6f, 3 }, { 3.4f, 3 }, { -2.0f, 0 }, { 0.5f, 0 }, { 1.5f, 2 }, { 2.5f, 2 }, { 1.0f, 1 },
                                              { INFINITY, 3 }, { std::numeric_limits<float>::quiet_NaN(), 0 } };
    const auto input = noise (9600, 4);
    const auto output = [&] (const std::vector<float>& values) {
        auto dsp = prepared (values);
        auto s = input;
        run (*dsp, s);
        return s.left;
    };
    for (const auto& [value, engine] : choices)
        EXPECT_EQ (output (reverbValues (0, { { algorithm, value } })), output (reverbValues (engine))) << value;

    // Seven values change nothing, not even the mix or the engine.
    auto dsp = prepared (reverbValues (1));
    const auto seven = reverbValues (3, { { mix, 0.0f } });
    dsp->setParams (seven.data(), 7);
    auto s = input;
    run (*dsp, s);
    EXPECT_EQ (s.left, output (reverbValues (1)));
}

// Mix 1 gives only the wet signal: the onset test sees silence before the wet onset.
TEST (ReverbDsp, MixZeroPassesTheInputUnchanged)
{
    for (int engine = 0; engine < 4; ++engine)
    {
        auto dry = prepared (reverbValues (engine, { { mix, 0.0f } }));
        auto s = noise (4096, 8);
        const auto input = s;
        run (*dry, s);
        EXPECT_EQ (s.left, input.left) << engineNames[engine];
        EXPECT_EQ (s.right, input.right) << engineNames[engine];

    }
}

// Choosing an engine again clears the tail it had: with silence in, the output is silent.
TEST (ReverbDsp, ChoosingAnEngineAgainStartsItFromSilence)
{
    const auto duskline = reverbValues (1, { { mix, 1.0f } }), lumet = reverbValues (2, { { mix, 1.0f } });
    auto dsp = prepared (duskline);
    auto loud = noise (24000, 1);
    run (*dsp, loud);
    dsp->setParams (lumet.data(), 8);
    Stereo silence (24000);
    run (*dsp, silence);
    dsp->setParams (duskline.data(), 8);
    Stereo after (24000);
    run (*dsp, after);
    EXPECT_EQ (firstNonZero (after), after.left.size());

    // Without a change of engine the same tail rings on.
    auto kept = prepared (duskline);
    auto again = noise (24000, 1);
    run (*kept, again);
    kept->setParams (duskline.data(), 8);
    Stereo ringing (24000);
    run (*kept, ringing);
    EXPECT_EQ (firstNonZero (ringing), (size_t) 0);
}

TEST (ReverbDsp, PreDelayRingHoldsTheLongestPreDelay)
{
    EXPECT_EQ (reverbPreDelayRingLength (44100.0), 11474);
    EXPECT_EQ (reverbPreDelayRingLength (1.0), 8);
    EXPECT_EQ (reverbPreDelayRingLength (0.0), 8);
    for (const double r : { 44100.0, 48000.0, 96000.0 })
        EXPECT_LE (0.25 * r + 1.0, reverbPreDelayRingLength (r) - 2.0) << r;
}

TEST (ReverbDecayEnvelope, OneLevelPerFullWindowOfTheWetImpulseResponse)
{
    const auto defaults = findEffectType ("reverb")->defaultParameters();
    EXPECT_EQ (reverbDecayEnvelope (defaults, 48000.0, 6.0, 20.0).size(), 300u);
    EXPECT_EQ (reverbDecayEnvelope (defaults, 44100.0, 1.0, 7.0).size(), 143u);  // windows of 308 frames
    EXPECT_TRUE (reverbDecayEnvelope (std::vector<float> (defaults.begin(), defaults.begin() + 7), 48000.0, 6.0, 20.0).empty());

    // Classic without pre-delay: silent (-120 dB) until its first comb echo at 25 ms, so the
    // plot does not start with a spike of the input; then the tail falls.
    const auto classic = reverbDecayEnvelope (reverbValues (0, { { preDelayMs, 0.0f } }), 48000.0, 3.0, 20.0);
    ASSERT_EQ (classic.size(), 150u);
    EXPECT_EQ (classic[0], -120.0f);
    EXPECT_GT (classic[2], -60.0f);
    EXPECT_LT (classic[100], classic[2] - 20.0f);

    // The mix is set to 1 whatever the parameters say.
    auto quiet = reverbValues (1, { { mix, 0.0f } });
    EXPECT_EQ (reverbDecayEnvelope (quiet, 48000.0, 1.0, 20.0), reverbDecayEnvelope (reverbValues (1), 48000.0, 1.0, 20.0));
}

// Parameter changes (every engine, every control) and bypass from another thread while the audio
// side processes; run under ThreadSanitizer by scripts/test-tsan.sh. The audio side allocates
// nothing however the engines switch, and the last values reach it at the next block.
TEST (ReverbDsp, ConcurrentParameterChangesReachEveryEngine)
{
    EffectNode node ("r", "reverb", reverbValues (1), false, rate, true);
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<size_t> audioAllocations { 0 };
    std::atomic<bool> finite { true };

    std::thread audio ([&] {
        const auto input = noise (256, 9, 0.5f);
        float left[256], right[256];
        qvtest::AllocationScope scope;
        while (! stop.load())
        {
            std::copy (input.left.begin(), input.left.end(), left);
            std::copy (input.right.begin(), input.right.end(), right);
            node.process (left, right, 256);
            if (! std::isfinite (left[0]) || ! std::isfinite (right[255]))
                finite.store (false);
            ++blocks;
        }
        audioAllocations.store (scope.allocations());
    });

    juce::Random r (12);
    std::vector<float> values (8);
    for (int i = 0; i < 3000; ++i)
    {
        for (int p = 0; p < 8; ++p)
            values[(size_t) p] = r.nextFloat();
        values[algorithm] = (float) (i % 4);
        values[preDelayMs] = 250.0f * r.nextFloat();
        node.setParams (values);
        node.bypass.store (i % 11 == 0);
        node.takePeakIn();
        node.takePeakOut();
        if (i % 64 == 0)
            std::this_thread::yield();
    }
    values[mix] = 0.0f;
    node.setParams (values);
    node.bypass.store (false);
    const int seen = blocks.load();
    while (blocks.load() < seen + 3)
        std::this_thread::yield();
    stop.store (true);
    audio.join();
    EXPECT_FALSE (node.paramsDirty.load());
    EXPECT_EQ (node.params[mix].load(), 0.0f);
    EXPECT_TRUE (finite.load());
    EXPECT_EQ (audioAllocations.load(), 0u);
}
