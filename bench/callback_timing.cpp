// bench-deps: qv_audio qv_model qv_testsupport
// Callback durations of the LAB engine on the JACK dummy device (48 kHz, 256 frames) with 24 stereo
// tracks playing crossfaded clips, or with filter and EQ tracks whose clips have all ended, against
// the block budget of 5.33 ms. Starts its own jackd.
//
// BM_Loaded64*: a 30 s project of 64 tracks, each through channel EQ, OSKEN, tape distortion,
// chorus, delay and reverb at the catalogue defaults, played once through on the dummy device at
// 48 kHz / 512 frames (budget 10.67 ms): the strips rendered on the device thread alone, then shared
// out over every hardware thread. budget_percent = 100 x mean callback / budget (above 100 the mix
// cannot play); max_over_budget is the worst callback; late_strips the strips left out because a
// worker did not finish them in time. The program prints the ratio of the two means after the table.
#include "BenchMix.h"
#include "RunCounterReporter.h"

#include "audio/LabEngine.h"
#include "audio/effects/NodeCache.h"
#include "support/JackServer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <thread>

using namespace marrowick::lab;

namespace
{
// Opens the JACK device of the running server on the manager; the error, or empty.
juce::String openJack (juce::AudioDeviceManager& manager)
{
    manager.getAvailableDeviceTypes();
    manager.setCurrentAudioDeviceType ("JACK", true);
    return manager.initialise (0, 2, nullptr, false);
}

std::shared_ptr<MixSnapshot> snapshotOf (int tracks, bool effects, NodeCache& cache)
{
    const auto mix = benchmix::makeMix (tracks, effects);
    return buildMixSnapshot (mix.project, mix.media, &cache, false);
}

void BM_CallbackTiming (benchmark::State& state)
{
    qvtest::JackServer jack (48000, 256);
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::AudioDeviceManager manager;
    if (const auto error = openJack (manager); error.isNotEmpty())
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }
    const bool ended = state.range (0) == 2;
    NodeCache cache (true);
    CallbackTimingStats stats;
    for (auto _ : state)
    {
        LabEngine engine (manager);
        const auto snapshot = snapshotOf (24, state.range (0) != 0, cache);
        engine.setSnapshot (snapshot);
        if (ended)
        {
            // The last second of the arrangement, then about 25 s of silence behind it.
            engine.seek (snapshot->lengthFrames - 48000);
            engine.setLoop (snapshot->lengthFrames - 48000, snapshot->lengthFrames + 48000 * 25, true);
        }
        else
        {
            engine.setLoop (0, 48000 * 50, true);
        }
        engine.play();
        // 4096 callbacks fill the timing ring: about 22 s of audio at 256 frames.
        while (engine.callbackStats().callbacks < 4200)
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        stats = engine.callbackStats();
        engine.stop();
    }
    const double budgetMs = stats.deviceFrames * 1000.0 / stats.deviceRate;
    state.counters["callbacks"] = (double) stats.callbacks;
    state.counters["budget_ms"] = budgetMs;
    state.counters["p50_ms"] = stats.p50Ms;
    state.counters["p95_ms"] = stats.p95Ms;
    state.counters["p99_ms"] = stats.p99Ms;
    state.counters["p999_ms"] = stats.p999Ms;
    state.counters["max_ms"] = stats.maxMs;
    state.counters["max_over_budget"] = stats.maxMs / budgetMs;
    state.SetLabel (ended ? "24 tracks, filter+eq each, every clip ended"
                          : state.range (0) != 0 ? "24 tracks, filter+eq each" : "24 tracks, clips only");
}

void playLoaded64 (benchmark::State& state, int threads)
{
    qvtest::JackServer jack (48000, 512);
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::AudioDeviceManager manager;
    if (const auto error = openJack (manager); error.isNotEmpty())
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }
    // 16 clips of 2 s crossfading over 100 ms: 30.5 s.
    const auto mix = benchmix::makeArrangement (64, 16, true, { "osken", "distortion", "chorus", "delay", "reverb" });
    CallbackTimingStats stats;
    int used = 1;
    for (auto _ : state)
    {
        NodeCache cache (true);
        LabEngine engine (manager, threads);
        engine.setSnapshot (buildMixSnapshot (mix.project, mix.media, &cache, false));
        engine.play();
        while (engine.isPlaying())
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        stats = engine.callbackStats();
        used = threads;
    }
    const double budgetMs = stats.deviceFrames * 1000.0 / stats.deviceRate;
    state.counters["threads"] = used;
    state.counters["callbacks"] = (double) stats.callbacks;
    state.counters["budget_ms"] = budgetMs;
    state.counters["budget_percent"] = 100.0 * stats.meanMs / budgetMs;
    state.counters["p50_ms"] = stats.p50Ms;
    state.counters["p99_ms"] = stats.p99Ms;
    state.counters["max_ms"] = stats.maxMs;
    state.counters["max_over_budget"] = stats.maxMs / budgetMs;
    state.counters["late_strips"] = (double) stats.lateStrips;
    state.SetLabel ("64 tracks x 30 s, EQ + OSKEN + tape + chorus + delay + reverb, 512 frames");
}

void BM_Loaded64DeviceThread (benchmark::State& state) { playLoaded64 (state, 1); }
void BM_Loaded64Shared (benchmark::State& state) { playLoaded64 (state, StripWorkers::liveThreads()); }
} // namespace

// Argument 0: clips only; 1: filter and EQ on every track; 2: the same after every clip has ended.
BENCHMARK (BM_CallbackTiming)->Arg (0)->Arg (1)->Arg (2)->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK (BM_Loaded64DeviceThread)->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK (BM_Loaded64Shared)->Iterations (1)->Unit (benchmark::kSecond);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    benchreport::RunCounterReporter reporter ("budget_percent");
    benchmark::RunSpecifiedBenchmarks (&reporter);
    const double alone = reporter.valueOf ("BM_Loaded64DeviceThread"), shared = reporter.valueOf ("BM_Loaded64Shared");
    if (alone > 0 && shared > 0)
        std::printf ("64 loaded tracks, mean callback as share of the budget: device thread alone %.1f %%, shared out %.1f %%;"
                     " alone / shared = %.2fx\n",
                     alone, shared, alone / shared);
    return 0;
}
