// bench-deps: qv_audio qv_model qv_core qv_platform
// The offline render of a LAB project with 8, 24, 32 and 64 stereo tracks, each of 16 back-to-back
// two-second clips crossfading over 100 ms (30.5 s at 48 kHz), an active channel EQ and two inserts
// (reverb, OSKEN) at their catalogue defaults.
//
// x_realtime: seconds of audio per second of wall time for the render as a bounce runs it (8192-frame
// blocks, the tracks shared out over the render's threads; the goal at 24 tracks is 300).
// callback_x_realtime: the same project rendered as the device callback renders it, 256-frame blocks
// on one thread; callback_budget_percent is its mean block against the block's real-time budget.
// offline_over_callback = x_realtime / callback_x_realtime, both measured in the same iteration.
#include "BenchMix.h"

#include "audio/OfflineBounce.h"
#include "audio/StripParallelRender.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace benchmix;

namespace
{
constexpr int clipsPerTrack = 16;

void BM_LabRenderTracks (benchmark::State& state)
{
    const auto tracks = (int) state.range (0);
    const auto mix = makeArrangement (tracks, clipsPerTrack, true, { "reverb", "osken" });
    double offlineSeconds = 0.0, callbackSeconds = 0.0, audioSeconds = 0.0;
    int64_t blocks = 0;
    for (auto _ : state)
    {
        // A snapshot serves one render: each side gets its own, built outside the timing.
        const auto offline = buildMixSnapshot (mix.project, mix.media, nullptr, false);
        const auto length = offline->lengthFrames;
        {
            juce::AudioBuffer<float> buffer (2, renderBlockFrames);
            offline->reset();
            StripParallelRender render (*offline, renderBlockFrames, StripParallelRender::defaultThreads());
            const auto begin = std::chrono::steady_clock::now();
            for (int64_t p = 0; p < length; p += renderBlockFrames)
            {
                const auto n = (int) std::min<int64_t> (renderBlockFrames, length - p);
                render.render (p, buffer.getWritePointer (0), buffer.getWritePointer (1), n);
                benchmark::DoNotOptimize (buffer.getReadPointer (0));
            }
            offlineSeconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - begin).count();
        }
        const auto live = buildMixSnapshot (mix.project, mix.media, nullptr, false);
        {
            live->reset();
            float left[block], right[block];
            MixMeters meters {};
            const auto begin = std::chrono::steady_clock::now();
            for (int64_t p = 0; p < length; p += block)
            {
                live->render (p, left, right, block, &meters);
                benchmark::DoNotOptimize (left);
                ++blocks;
            }
            callbackSeconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - begin).count();
        }
        audioSeconds += (double) length / rate;
    }
    const auto offlineX = audioSeconds / std::max (offlineSeconds, 1.0e-9);
    const auto callbackX = audioSeconds / std::max (callbackSeconds, 1.0e-9);
    state.counters["x_realtime"] = offlineX;
    state.counters["callback_x_realtime"] = callbackX;
    state.counters["callback_budget_percent"] = 100.0 * (callbackSeconds / (double) std::max<int64_t> (blocks, 1)) / budgetSeconds;
    state.counters["offline_over_callback"] = offlineX / callbackX;
}
} // namespace

BENCHMARK (BM_LabRenderTracks)->ArgName ("tracks")->Arg (8)->Arg (24)->Arg (32)->Arg (64)->Iterations (1)->Unit (benchmark::kSecond);
