// bench-deps: qv_audio qv_model
// Cost of one 256-frame stereo block at 48 kHz through the distortion (each algorithm), the chorus
// and the delay, as a share of the block's real-time budget (256 / 48000 s). In the same loop, block
// for block on the same input, runs a delay built on JUCE's dsp::DelayLine that does the delay's
// work (a time gliding per sample, two linearly interpolated taps, a one-pole filter on each
// repeat, feedback and mix); ratio = the processor's time / that delay's time.
#include "audio/effects/EffectDsp.h"
#include "model/EffectCatalogue.h"

#include <juce_dsp/juce_dsp.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
using namespace marrowick::lab;

constexpr int block = 256;
constexpr double rate = 48000.0;
constexpr double budgetSeconds = block / rate;

struct Setting
{
    const char* label;
    const char* kind;
    std::vector<std::pair<const char*, float>> changes;
};

const std::vector<Setting>& settings()
{
    static const std::vector<Setting> all {
        { "distortion tape", "distortion", { { "algorithm", 0.0f }, { "tone", 0.7f } } },
        { "distortion tube", "distortion", { { "algorithm", 1.0f }, { "tone", 0.7f } } },
        { "distortion diode", "distortion", { { "algorithm", 2.0f }, { "tone", 0.7f } } },
        { "distortion hard clip", "distortion", { { "algorithm", 3.0f }, { "tone", 0.7f } } },
        { "distortion bit crush", "distortion", { { "algorithm", 4.0f }, { "tone", 0.7f }, { "downsample", 0.05f } } },
        { "distortion rate reduce", "distortion", { { "algorithm", 5.0f }, { "tone", 0.7f } } },
        { "distortion wavefold", "distortion", { { "algorithm", 6.0f }, { "tone", 0.7f } } },
        { "chorus", "chorus", { { "feedback", 0.4f } } },
        { "delay 375 ms", "delay", { { "sync", 0.0f }, { "tone", 0.3f } } },
        { "delay ping-pong, high pass", "delay", { { "sync", 0.0f }, { "pingPong", 1.0f }, { "tone", 0.8f } } },
    };
    return all;
}

std::unique_ptr<EffectDsp> preparedProcessor (const Setting& s)
{
    const auto* type = findEffectType (s.kind);
    auto values = type->defaultParameters();
    for (const auto& [id, value] : s.changes)
        values[(size_t) type->paramIndex (id)] = value;
    auto dsp = createEffectDsp (s.kind);
    dsp->prepare (rate);
    dsp->setParams (values.data(), (int32_t) values.size());
    dsp->reset();
    return dsp;
}

// The comparison: a 375 ms plain stereo delay with a 60 ms time glide, feedback 0.35 through a
// one-pole low pass, mix 0.3, on juce::dsp::DelayLine with linear interpolation.
class JuceDelay
{
public:
    JuceDelay()
    {
        line.prepare ({ rate, (juce::uint32) block, 2 });
        line.setMaximumDelayInSamples ((int) (4.0 * rate) + 8);
    }

    void process (float* left, float* right, int n) noexcept
    {
        float* channels[] = { left, right };
        for (int i = 0; i < n; ++i)
        {
            smoothed += (target - smoothed) * glide;
            const float d = (float) smoothed;
            for (int c = 0; c < 2; ++c)
            {
                const float in = channels[c][i];
                const float tap = line.popSample (c, d);
                low[c] += (tap - low[c]) * lowPass;
                line.pushSample (c, in + feedback * low[c]);
                channels[c][i] = in + (tap - in) * mix;
            }
        }
    }

private:
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> line;
    const double target = 0.375 * rate, glide = 1.0 - std::exp (-1.0 / (0.06 * rate));
    double smoothed = target;
    const float feedback = 0.35f, mix = 0.3f;
    const float lowPass = (float) (1.0 - std::exp (-juce::MathConstants<double>::twoPi * 5000.0 / rate));
    float low[2] {};
};

// Music-like input: two detuned partials and a little noise, a second long.
struct Input
{
    std::vector<float> left, right;

    Input() : left ((size_t) rate), right ((size_t) rate)
    {
        juce::Random r (7);
        for (size_t i = 0; i < left.size(); ++i)
        {
            const double t = (double) i / rate;
            left[i] = (float) (0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t)) + 0.05f * (r.nextFloat() - 0.5f);
            right[i] = (float) (0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * 221.5 * t)) + 0.05f * (r.nextFloat() - 0.5f);
        }
    }
};

void BM_InsertEffectBlock (benchmark::State& state)
{
    const auto& setting = settings()[(size_t) state.range (0)];
    auto processor = preparedProcessor (setting);
    JuceDelay reference;
    static const Input input;
    const juce::ScopedNoDenormals noDenormals;  // as on the audio thread
    float left[block], right[block];
    size_t position = 0;
    double ours = 0.0, juceSeconds = 0.0;
    const auto timed = [&] (auto&& run) {
        std::copy_n (input.left.data() + position, block, left);
        std::copy_n (input.right.data() + position, block, right);
        const auto begin = std::chrono::steady_clock::now();
        run();
        benchmark::DoNotOptimize (left);
        benchmark::DoNotOptimize (right);
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - begin).count();
    };
    for (auto _ : state)
    {
        ours += timed ([&] { processor->process (left, right, block); });
        juceSeconds += timed ([&] { reference.process (left, right, block); });
        position = (position + block) % (input.left.size() - block);
    }
    const double blocks = (double) std::max<benchmark::IterationCount> (state.iterations(), 1);
    state.counters["budget_percent"] = 100.0 * ours / blocks / budgetSeconds;
    state.counters["juce_delay_percent"] = 100.0 * juceSeconds / blocks / budgetSeconds;
    state.counters["ratio"] = juceSeconds > 0.0 ? ours / juceSeconds : 0.0;
    state.SetLabel (setting.label);
}
} // namespace

// budget_percent = 100 x processing time per block / 5.33 ms; the iteration time includes the
// comparison delay and the input copies.
BENCHMARK (BM_InsertEffectBlock)->DenseRange (0, (int) settings().size() - 1)->ArgName ("setting")->Unit (benchmark::kMicrosecond);
