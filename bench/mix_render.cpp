// bench-deps: qv_audio qv_model
// Render cost of one 256-frame block at 48 kHz for 1, 8, 24 and 64 stereo tracks with clips
// everywhere and crossfades, as a fraction of the block's real-time budget (256 / 48000 s).
#include "BenchMix.h"

#include "audio/NodeCache.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace benchmix;

namespace
{
constexpr int block = 256;
constexpr double budgetSeconds = (double) block / rate;

void BM_RenderBlock (benchmark::State& state)
{
    const auto mix = makeMix ((int) state.range (0), state.range (1) != 0);
    NodeCache cache (false);
    const auto snapshot = buildMixSnapshot (mix.project, mix.media, &cache, false);
    float left[block], right[block];
    MixMeters meters {};
    // Start inside a crossfade and walk through the arrangement.
    int64_t position = 2 * rate - rate / 10 - 2 * block;
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        snapshot->render (position, left, right, block, &meters);
        benchmark::DoNotOptimize (left);
        seconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - begin).count();
        position += block;
        if (position > snapshot->lengthFrames)
            position = 0;
    }
    const double perBlock = seconds / (double) std::max<benchmark::IterationCount> (state.iterations(), 1);
    state.counters["budget_percent"] = 100.0 * perBlock / budgetSeconds;
    state.SetLabel (state.range (1) != 0 ? "filter+eq per track" : "clips only");
}
} // namespace

// budget_percent = 100 x render time per block / 5.33 ms.
BENCHMARK (BM_RenderBlock)->ArgsProduct ({ { 1, 8, 24, 64 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);
