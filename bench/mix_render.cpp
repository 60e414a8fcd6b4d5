// bench-deps: qv_audio qv_model
// Render cost of one 256-frame block at 48 kHz for 1, 8, 24 and 64 stereo tracks, as a fraction of
// the block's real-time budget (256 / 48000 s): with clips everywhere and crossfades, and after
// every clip has ended, where only the effects' decaying states are left to process.
#include "BenchMix.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace benchmix;

namespace
{
void BM_RenderBlock (benchmark::State& state)
{
    const bool effects = state.range (1) != 0;
    const bool ended = state.range (2) != 0;
    timeRenderBlocks (state, makeMix ((int) state.range (0), effects), ended);
    state.SetLabel (std::string (effects ? "filter+eq per track" : "clips only") + (ended ? ", every clip ended" : ""));
}
} // namespace

// budget_percent = 100 x render time per block / 5.33 ms.
BENCHMARK (BM_RenderBlock)->ArgNames ({ "tracks", "effects", "ended" })->ArgsProduct ({ { 1, 8, 24, 64 }, { 0, 1 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);
