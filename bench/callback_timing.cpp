// bench-deps: qv_audio qv_model qv_testsupport
// Callback durations of the LAB engine on the JACK dummy device (48 kHz, 256 frames) with 24 stereo
// tracks playing crossfaded clips, or with filter and EQ tracks whose clips have all ended, against
// the block budget of 5.33 ms. Starts its own jackd.
#include "BenchMix.h"

#include "audio/LabEngine.h"
#include "audio/effects/NodeCache.h"
#include "support/JackServer.h"

#include <benchmark/benchmark.h>

#include <thread>

using namespace marrowick::lab;

namespace
{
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
    manager.getAvailableDeviceTypes();
    manager.setCurrentAudioDeviceType ("JACK", true);
    if (const auto error = manager.initialise (0, 2, nullptr, false); error.isNotEmpty())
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
} // namespace

// Argument 0: clips only; 1: filter and EQ on every track; 2: the same after every clip has ended.
BENCHMARK (BM_CallbackTiming)->Arg (0)->Arg (1)->Arg (2)->Iterations (1)->Unit (benchmark::kSecond);
