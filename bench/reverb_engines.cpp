// bench-deps: qv_audio qv_model
// Cost of one 256-frame stereo block at 48 kHz as a share of the block's real-time budget
// (256 / 48000 s): each reverb engine beside the framework's own dsp::Reverb timed in the same
// loop (ratio = engine / framework), the whole reverb insert for each engine, and 64 tracks of
// the benchmark mix with a reverb on every track; the reset of a whole reverb insert. "tail" runs on silence after a minute of
// decay, where unflushed denormal numbers would show.
#include "BenchMix.h"

#include "audio/effects/EffectDsp.h"
#include "audio/effects/reverb/DusklineEngine.h"
#include "audio/effects/reverb/LegacyEngine.h"
#include "audio/effects/reverb/LumetEngine.h"
#include "audio/effects/reverb/OnnefoldEngine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

using namespace benchmix;

namespace
{
const char* const engineNames[] = { "Classic", "Duskline", "Lumet", "Onnefold" };

std::unique_ptr<Tidewrack::IEngine> makeEngine (int index)
{
    switch (index)
    {
        case 0: return std::make_unique<Tidewrack::LegacyEngine>();
        case 1: return std::make_unique<Tidewrack::DusklineEngine>();
        case 2: return std::make_unique<Tidewrack::LumetEngine>();
        default: return std::make_unique<Tidewrack::OnnefoldEngine>();
    }
}

struct Input
{
    float left[block], right[block];
    Input (bool silent)
    {
        juce::Random r (7);
        for (int i = 0; i < block; ++i)
        {
            left[i] = silent ? 0.0f : 0.2f * (r.nextFloat() - 0.5f);
            right[i] = silent ? 0.0f : 0.2f * (r.nextFloat() - 0.5f);
        }
    }
};

// A second of noise, then (for the tail) a minute of silence.
template <typename Process>
void warmUp (Process&& process, bool tail)
{
    const Input noise (false), silence (true);
    for (int b = 0; b < rate / block; ++b)
        process (noise);
    if (tail)
        for (int b = 0; b < 60 * rate / block; ++b)
            process (silence);
}

void runEngine (Tidewrack::IEngine& engine, const Input& in, float* left, float* right)
{
    std::copy (in.left, in.left + block, left);
    std::copy (in.right, in.right + block, right);
    float* channels[] = { left, right };
    juce::dsp::AudioBlock<float> audio (channels, 2, block);
    engine.process (juce::dsp::ProcessContextReplacing<float> (audio));
}

void runFramework (juce::dsp::Reverb& reverb, const Input& in, float* left, float* right)
{
    std::copy (in.left, in.left + block, left);
    std::copy (in.right, in.right + block, right);
    float* channels[] = { left, right };
    juce::dsp::AudioBlock<float> audio (channels, 2, block);
    reverb.process (juce::dsp::ProcessContextReplacing<float> (audio));
}

double seconds (std::chrono::steady_clock::time_point begin)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - begin).count();
}

// The engine at its defaults (size, tone and low decay 0.5, character 0) and the framework
// reverb at its own defaults with the dry level 0, one block each per iteration.
void BM_ReverbEngine (benchmark::State& state)
{
    const int index = (int) state.range (0);
    const bool tail = state.range (1) != 0;
    auto engine = makeEngine (index);
    engine->prepare ({ (double) rate, block, 2 });
    engine->setParameters ({});
    juce::dsp::Reverb framework;
    juce::Reverb::Parameters p;
    p.wetLevel = 1.0f;
    p.dryLevel = 0.0f;
    framework.setParameters (p);
    framework.prepare ({ (double) rate, block, 2 });
    float left[block], right[block];
    warmUp ([&] (const Input& in) { runEngine (*engine, in, left, right); runFramework (framework, in, left, right); }, tail);

    const Input in (tail);
    double engineSeconds = 0.0, frameworkSeconds = 0.0;
    for (auto _ : state)
    {
        auto begin = std::chrono::steady_clock::now();
        runEngine (*engine, in, left, right);
        benchmark::DoNotOptimize (left);
        engineSeconds += seconds (begin);
        begin = std::chrono::steady_clock::now();
        runFramework (framework, in, left, right);
        benchmark::DoNotOptimize (left);
        frameworkSeconds += seconds (begin);
    }
    const double blocks = (double) std::max<benchmark::IterationCount> (state.iterations(), 1);
    state.counters["engine_budget_percent"] = 100.0 * engineSeconds / blocks / budgetSeconds;
    state.counters["juce_budget_percent"] = 100.0 * frameworkSeconds / blocks / budgetSeconds;
    state.counters["ratio_to_juce"] = engineSeconds / std::max (frameworkSeconds, 1e-12);
    state.SetLabel (std::string (engineNames[index]) + (tail ? ", tail" : ", playing"));
}

// The reverb insert (pre-delay, engine, width, mix) at the catalogue's defaults.
void BM_ReverbInsert (benchmark::State& state)
{
    const int index = (int) state.range (0);
    const bool tail = state.range (1) != 0;
    auto dsp = createEffectDsp ("reverb");
    auto values = findEffectType ("reverb")->defaultParameters();
    values[0] = (float) index;
    dsp->prepare (rate);
    dsp->setParams (values.data(), (int32_t) values.size());
    dsp->reset();
    float left[block], right[block];
    const auto run = [&] (const Input& in) {
        std::copy (in.left, in.left + block, left);
        std::copy (in.right, in.right + block, right);
        dsp->process (left, right, block);
    };
    warmUp (run, tail);
    const Input in (tail);
    double total = 0.0;
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        run (in);
        benchmark::DoNotOptimize (left);
        total += seconds (begin);
    }
    state.counters["budget_percent"] = 100.0 * total / (double) std::max<benchmark::IterationCount> (state.iterations(), 1) / budgetSeconds;
    state.SetLabel (std::string (engineNames[index]) + (tail ? ", tail" : ", playing"));
}

// The reset of the reverb insert (all four engines), which the effect node runs on the audio
// thread when a bypassed reverb comes back; choosing another engine resets that one alone.
void BM_ReverbReset (benchmark::State& state)
{
    auto dsp = createEffectDsp ("reverb");
    const auto values = findEffectType ("reverb")->defaultParameters();
    dsp->prepare ((double) state.range (0));
    dsp->setParams (values.data(), (int32_t) values.size());
    double total = 0.0;
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        dsp->reset();
        total += seconds (begin);
    }
    state.counters["budget_percent"] = 100.0 * total / (double) std::max<benchmark::IterationCount> (state.iterations(), 1) / budgetSeconds;
}

// 64 tracks of the render benchmark's mix (stereo filter and channel EQ on each) with a reverb of
// one engine after the filter on every track.
void BM_RenderBlockWithReverbs (benchmark::State& state)
{
    const int index = (int) state.range (0);
    const bool ended = state.range (1) != 0;
    auto mix = makeMix (64, true);
    int id = 900000;
    for (auto& track : mix.project.tracks)
    {
        InsertSlot reverb;
        reverb.instanceId = uuid (id++);
        reverb.kind = "reverb";
        reverb.parameters = findEffectType ("reverb")->defaultParameters();
        reverb.parameters[0] = (float) index;
        track.inserts.push_back (reverb);
    }
    timeRenderBlocks (state, mix, ended);
    state.SetLabel (std::string ("64 tracks, filter+eq+") + engineNames[index] + " each" + (ended ? ", every clip ended" : ""));
}
} // namespace

BENCHMARK (BM_ReverbEngine)->ArgNames ({ "engine", "tail" })->ArgsProduct ({ { 0, 1, 2, 3 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ReverbInsert)->ArgNames ({ "engine", "tail" })->ArgsProduct ({ { 0, 1, 2, 3 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ReverbReset)->ArgName ("rate")->Arg (48000)->Arg (96000)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_RenderBlockWithReverbs)->ArgNames ({ "engine", "ended" })->ArgsProduct ({ { 0, 1, 2, 3 }, { 0, 1 } })->Unit (benchmark::kMillisecond);
