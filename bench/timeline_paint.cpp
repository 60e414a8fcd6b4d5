// bench-deps: qv_lab
// The LAB timeline against the 30 Hz frame budget (33.3 ms): one full paint of 64 tracks and
// 2,000 clips at 1920 x 1080 (zoomed to fit, so every visible lane is full of clips with waveforms
// and fades), and the hit test and snap that run on each mouse move. "budget" is the share of one
// frame each takes (1 = the whole frame; the library prints an inverted counter with an "s" suffix).
// A repaint with the clips unchanged (the playhead moving, a meter) blends the clips' images from the
// paints before; the scrolling paint moves the view in every paint, so that no clip has an image:
// the first paint after a zoom or a scroll.
#include "SharedFixtureMain.h"

#include "lab/LabTimeline.h"
#include "model/ProjectQueries.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

using namespace marrowick::lab;

namespace
{
constexpr int64_t rate = 44100;
constexpr int trackCount = 64;
constexpr int clipCount = 2000;
// The LAB's panel behind the timeline.
constexpr juce::uint32 backdrop = 0xFF17191A;

struct BenchMedia : TimelineMediaSource
{
    TimelineMediaState mediaState (const juce::String&) const override { return TimelineMediaState::ready; }
    const TimelinePeaks* peaks (const juce::String&) const override { return &table; }
    bool isPitchTimeRenderPending (const juce::String&) const override { return false; }
    TimelinePeaks table;
};

struct Fixture
{
    Fixture()
    {
        project.projectSampleRate = static_cast<int32_t> (rate);
        Asset asset;
        asset.sha256 = juce::String::repeatedString ("a", 64);
        asset.sampleRate = static_cast<int32_t> (rate);
        asset.channels = 2;
        asset.frames = 2 * rate;
        project.assets.push_back (asset);
        for (int t = 0; t < trackCount; ++t)
        {
            Track track;
            track.trackId = juce::String::formatted ("00000000-0000-4000-8000-%012d", t);
            track.name = "Track " + juce::String (t + 1);
            track.colorToken = trackColourTokens[static_cast<size_t> (t % 5)];
            project.tracks.push_back (track);
        }
        for (int c = 0; c < clipCount; ++c)
        {
            Clip clip;
            clip.clipId = juce::String::formatted ("00000000-0000-4000-9000-%012d", c);
            clip.assetSha256 = asset.sha256;
            clip.timelineStartFrame = static_cast<int64_t> (c / trackCount) * (rate * 5 / 4);
            clip.sourceOutFrame = clip.timelineDurationFrames = rate;
            clip.fadeInFrames = rate / 10;
            clip.fadeOutFrames = rate / 5;
            project.tracks[static_cast<size_t> (c % trackCount)].clips.push_back (clip);
        }
        project.uiState.selectedClipIds = { project.tracks[0].clips[3].clipId };
        project.renderRange = RenderRange { rate, 4 * rate };

        for (int64_t i = 0; i < asset.frames / timelinePeakBlock; ++i)
            media.table.peaks.push_back (static_cast<float> (0.2 + 0.7 * std::abs (std::sin (static_cast<double> (i) * 0.02))));
        media.table.frames = asset.frames;

        timeline.setSize (1920, 1080);
        timeline.view.project = &project;
        timeline.media = &media;
        timeline.backdrop = juce::Colour (backdrop);
        timeline.getPlayheadFrame = [] { return 3 * rate; };
        timeline.getTrackMeter = [] (int) { return std::array<float, 3> { -12.0f, -9.0f, 0.0f }; };
        timeline.refresh();
        timeline.zoomToFit();
        // The program's first paint finds the fonts and fills the glyph cache, once per run.
        juce::Image image (juce::Image::ARGB, 1920, 1080, true);
        juce::Graphics g (image);
        timeline.paint (g);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    Project project;
    BenchMedia media;
    LabTimeline timeline;
};

// Owned by main: the fixture holds JUCE's GUI initialiser, which must end while the program is still
// running. As a static it ended after JUCE's own statics were gone, and the program crashed on exit.
Fixture* current = nullptr;

Fixture& fixture()
{
    jassert (current != nullptr);
    return *current;
}

void setBudget (benchmark::State& state)
{
    // Seconds per iteration x 30 frames per second: the share of one frame.
    state.counters["budget"] = benchmark::Counter (1.0 / 30.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TimelinePaint_64Tracks2000Clips_1920x1080 (benchmark::State& state)
{
    auto& f = fixture();
    juce::Image image (juce::Image::ARGB, 1920, 1080, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colour (backdrop));
        f.timeline.paint (g);
        benchmark::ClobberMemory();
    }
    setBudget (state);
}
BENCHMARK (BM_TimelinePaint_64Tracks2000Clips_1920x1080)->Unit (benchmark::kMillisecond);

// The same paint with the view a few frames further on in each paint (less than a pixel).
void BM_TimelinePaintScrolling_64Tracks2000Clips_1920x1080 (benchmark::State& state)
{
    auto& f = fixture();
    const auto start = f.timeline.view.viewStart;
    juce::Image image (juce::Image::ARGB, 1920, 1080, true);
    for (auto _ : state)
    {
        f.timeline.view.viewStart += 7;
        juce::Graphics g (image);
        g.fillAll (juce::Colour (backdrop));
        f.timeline.paint (g);
        benchmark::ClobberMemory();
    }
    f.timeline.view.viewStart = start;
    setBudget (state);
}
BENCHMARK (BM_TimelinePaintScrolling_64Tracks2000Clips_1920x1080)->Unit (benchmark::kMillisecond);

// The same paint with each track's clips end to end: neighbours share a pixel column, so every
// clip is a run of its own and its layers are filled one by one, the lane's slowest case.
void BM_TimelinePaint_64Tracks2000ClipsEndToEnd_1920x1080 (benchmark::State& state)
{
    auto& f = fixture();
    auto project = f.project;
    for (auto& track : project.tracks)
        for (size_t k = 0; k < track.clips.size(); ++k)
            track.clips[k].timelineStartFrame = static_cast<int64_t> (k) * track.clips[k].timelineDurationFrames;
    const auto* shown = f.timeline.view.project;
    f.timeline.view.project = &project;
    f.timeline.zoomToFit();
    juce::Image image (juce::Image::ARGB, 1920, 1080, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colour (backdrop));
        f.timeline.paint (g);
        benchmark::ClobberMemory();
    }
    f.timeline.view.project = shown;
    f.timeline.zoomToFit();
    setBudget (state);
}
BENCHMARK (BM_TimelinePaint_64Tracks2000ClipsEndToEnd_1920x1080)->Unit (benchmark::kMillisecond);

// One mouse move's hit test, averaged over points spread across headers, ruler and lanes.
void BM_TimelineHitTestPerMouseMove (benchmark::State& state)
{
    auto& f = fixture();
    std::vector<juce::Point<float>> points;
    for (int i = 0; i < 256; ++i)
        points.push_back ({ static_cast<float> ((i * 37) % 1920), static_cast<float> ((i * 53) % 1080) });
    size_t next = 0;
    for (auto _ : state)
    {
        auto hit = f.timeline.view.hitTest (points[next]);
        benchmark::DoNotOptimize (hit.kind);
        next = (next + 1) % points.size();
    }
    setBudget (state);
}
BENCHMARK (BM_TimelineHitTestPerMouseMove)->Unit (benchmark::kMicrosecond);

// The two snap queries of one clip-move drag event over all 2,000 clip edges.
void BM_TimelineSnapPerDragEvent (benchmark::State& state)
{
    auto& f = fixture();
    f.timeline.view.snapOn = true;
    int64_t frame = 0;
    for (auto _ : state)
    {
        auto a = f.timeline.view.snap (frame, {}, true, 3 * rate);
        auto b = f.timeline.view.snap (frame + rate, {}, false, 3 * rate);
        benchmark::DoNotOptimize (a.frame + b.frame);
        frame = (frame + 7919) % (40 * rate);
    }
    setBudget (state);
}
BENCHMARK (BM_TimelineSnapPerDragEvent)->Unit (benchmark::kMicrosecond);
} // namespace

int main (int argc, char** argv)
{
    return runBenchmarksWithFixture (argc, argv, current);
}
