// bench-deps: qv_audio qv_model
// Render cost of one 256-frame block at 48 kHz for 1, 8, 24 and 64 stereo tracks, as a fraction of
// the block's real-time budget (256 / 48000 s): with clips everywhere and crossfades, and after
// every clip has ended, where only the effects' decaying states are left to process.
#include "BenchMix.h"

#include "audio/effects/NodeCache.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

using namespace benchmix;

namespace
{
constexpr int block = 256;
constexpr double budgetSeconds = (double) block / rate;

void BM_RenderBlock (benchmark::State& state)
{
    const bool effects = state.range (1) != 0;
    const bool ended = state.range (2) != 0;
    const auto mix = makeMix ((int) state.range (0), effects);
    NodeCache cache (false);
    const auto snapshot = buildMixSnapshot (mix.project, mix.media, &cache, false);
    float left[block], right[block];
    MixMeters meters {};
    // Playing: start inside a crossfade and walk through the arrangement. Ended: play the last
    // second, so the effects hold the tails of the final clips, then walk on through the silence.
    int64_t position = 2 * rate - rate / 10 - 2 * block;
    if (ended)
        for (position = snapshot->lengthFrames - rate; position < snapshot->lengthFrames; position += block)
            snapshot->render (position, left, right, block, &meters);
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        snapshot->render (position, left, right, block, &meters);
        benchmark::DoNotOptimize (left);
        seconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - begin).count();
        position += block;
        if (! ended && position > snapshot->lengthFrames)
            position = 0;
    }
    const double perBlock = seconds / (double) std::max<benchmark::IterationCount> (state.iterations(), 1);
    state.counters["budget_percent"] = 100.0 * perBlock / budgetSeconds;
    state.SetLabel (std::string (effects ? "filter+eq per track" : "clips only") + (ended ? ", every clip ended" : ""));
}
} // namespace

// budget_percent = 100 x render time per block / 5.33 ms.
BENCHMARK (BM_RenderBlock)->ArgNames ({ "tracks", "effects", "ended" })->ArgsProduct ({ { 1, 8, 24, 64 }, { 0, 1 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);
