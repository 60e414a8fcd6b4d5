// bench-deps: qv_lab qv_audio qv_model
// The mixer's meters against their budgets. On the message thread: one 30 Hz meter tick of 64
// track strips (the meter update from the peak array, then the paint of every meter the tick
// repaints), with all 64 strips in view and at the LAB page's own mixer size, and a full paint of
// all 64 strips; "frame_share" is the share of one 33.3 ms frame (goal: under a third). On the
// audio thread: one 256-frame block of a mix with the peak array beside the same block without it,
// timed in the same loop; "meters_ratio" is their ratio and "meters_ns" the array's cost per block.
#include "BenchMix.h"
#include "SharedFixtureMain.h"

#include "lab/mixer/LabMixerView.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

using namespace marrowick::lab;

namespace
{
constexpr int stripTotal = 64;

struct Fixture
{
    Fixture()
    {
        const char* colours[] = { "orange", "cyan", "yellow", "neutral", "aqua" };
        for (int t = 0; t < stripTotal; ++t)
        {
            Track track;
            track.trackId = benchmix::uuid (t + 1);
            track.name = "Track " + juce::String (t + 1);
            track.colorToken = colours[t % 5];
            track.gainDb = -0.5 * t;
            project.tracks.push_back (track);
        }
        view.syncProject (project, project.tracks[2].trackId);
    }

    // New peaks for every channel, moving from tick to tick as music does.
    void feed()
    {
        ++tick;
        for (int i = 0; i < stripTotal; ++i)
        {
            const float v = 0.5f + 0.45f * std::sin (0.3f * (float) tick + (float) i);
            raisePeak (peaks[(size_t) (2 * i)], v);
            raisePeak (peaks[(size_t) (2 * i + 1)], v * 0.8f);
        }
        raisePeak (peaks[masterMeterIndex], 0.9f);
        raisePeak (peaks[masterMeterIndex + 1], 0.85f);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    Project project;
    double now = 100.0;
    LabMixerView view { [this] { return now; } };
    MixMeters peaks {};
    int tick = 0;
};

Fixture* current = nullptr;

void setFrameShare (benchmark::State& state)
{
    // Seconds per iteration x 30 frames per second.
    state.counters["frame_share"] = benchmark::Counter (1.0 / 30.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// What one tick repaints: the meter and lamp of every strip in view and of MASTER, each painted as
// the framework paints a dirty region (the strip with its children, clipped to the region).
void paintMeterRegions (LabMixerView& view, juce::Graphics& g)
{
    const auto paintRegion = [&g] (LabMixerStrip& strip, juce::Point<int> at) {
        g.saveState();
        g.setOrigin (at);
        g.reduceClipRegion (stripMeterArea (strip.currentLayout()));
        strip.paintEntireComponent (g, false);
        g.restoreState();
    };
    const auto viewport = view.currentLayout().viewport;
    for (int i = 0; i < view.stripCount(); ++i)
    {
        auto& strip = *view.stripAt (i);
        const auto at = strip.getPosition() + viewport.getPosition() - juce::Point<int> (view.scrollX(), 0);
        if (at.x + strip.getWidth() > viewport.getX() && at.x < viewport.getRight())
            paintRegion (strip, at);
    }
    paintRegion (view.masterStrip(), view.masterStrip().getPosition());
}

void meterTick (benchmark::State& state, int width, int height)
{
    auto& f = *current;
    f.view.setSize (width, height);
    juce::Image image (juce::Image::ARGB, width, height, true);
    for (auto _ : state)
    {
        f.feed();
        f.now += 1.0 / 30.0;
        f.view.updateMetersFrom (f.peaks, false);
        juce::Graphics g (image);
        paintMeterRegions (f.view, g);
        benchmark::ClobberMemory();
    }
    state.counters["strips_painted"] = (double) std::min (f.view.stripCount(), f.view.visibleStripCount() + 1) + 1.0;
    setFrameShare (state);
}

void BM_MeterTick_64StripsAllInView (benchmark::State& state)
{
    meterTick (state, 28 + 64 * 116 + 142, 428);
}
BENCHMARK (BM_MeterTick_64StripsAllInView)->Unit (benchmark::kMillisecond);

void BM_MeterTick_64Strips_PageMixer1764x428 (benchmark::State& state)
{
    meterTick (state, 1764, 428);
}
BENCHMARK (BM_MeterTick_64Strips_PageMixer1764x428)->Unit (benchmark::kMillisecond);

// Everything of all 64 strips, as after the view is first shown.
void BM_FullPaint_64StripsAllInView (benchmark::State& state)
{
    auto& f = *current;
    const int width = 28 + 64 * 116 + 142;
    f.view.setSize (width, 428);
    juce::Image image (juce::Image::ARGB, width, 428, true);
    for (auto _ : state)
    {
        f.feed();
        f.now += 1.0 / 30.0;
        f.view.updateMetersFrom (f.peaks, false);
        juce::Graphics g (image);
        f.view.paintEntireComponent (g, false);
        benchmark::ClobberMemory();
    }
    setFrameShare (state);
}
BENCHMARK (BM_FullPaint_64StripsAllInView)->Unit (benchmark::kMillisecond);

// One block with the peak array and one without, alternating in the same loop.
void BM_AudioBlock_PeakArrayBesideNone (benchmark::State& state)
{
    using namespace benchmix;
    const auto mix = makeMix ((int) state.range (0), false);
    NodeCache cache (false);
    const auto snapshot = buildMixSnapshot (mix.project, mix.media, &cache, false);
    float left[block], right[block];
    MixMeters meters {};
    int64_t position = rate;
    double with = 0.0, without = 0.0;
    for (auto _ : state)
    {
        auto begin = std::chrono::steady_clock::now();
        snapshot->render (position, left, right, block, &meters);
        benchmark::DoNotOptimize (left);
        auto middle = std::chrono::steady_clock::now();
        snapshot->render (position, left, right, block, nullptr);
        benchmark::DoNotOptimize (left);
        auto end = std::chrono::steady_clock::now();
        with += std::chrono::duration<double> (middle - begin).count();
        without += std::chrono::duration<double> (end - middle).count();
        (void) takePeak (meters[0]);   // the mixer's tick, now and then in real life
        position += block;
        if (position > snapshot->lengthFrames - block)
            position = rate;
    }
    const double n = (double) std::max<benchmark::IterationCount> (state.iterations(), 1);
    state.counters["with_us"] = 1e6 * with / n;
    state.counters["without_us"] = 1e6 * without / n;
    state.counters["meters_ns"] = 1e9 * (with - without) / n;
    state.counters["meters_ratio"] = without > 0.0 ? with / without : 0.0;
}
BENCHMARK (BM_AudioBlock_PeakArrayBesideNone)->ArgName ("tracks")->Arg (8)->Arg (64)->Unit (benchmark::kMicrosecond);
} // namespace

int main (int argc, char** argv)
{
    return runBenchmarksWithFixture (argc, argv, current);
}
