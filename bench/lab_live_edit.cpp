// bench-deps: qv_lab qv_audio qv_model
// Cost of one live fader step in the LAB on a 64-track project of 2,000 clips, against the 33.3 ms
// of one 30 Hz UI frame: the step changes the project, hands the engine the playing mix copied with
// the track's new gains and runs the refresh rules (which read the project and its media, building
// no mix). Beside it, in the same run, the step that builds the engine's whole mix and the one that
// also built the refresh rules' dry mix, with the ratios. Also the final step, which builds the
// whole mix and adds the undo copy of the project, each part on its own, and the step through the
// whole LAB page (its refresh sets every control and the timeline; painting happens later, per frame).
#include "BenchMix.h"

#include "lab/ChannelEdits.h"
#include "lab/ControlState.h"
#include "lab/LabEditCycle.h"
#include "lab/LabWorkspace.h"
#include "model/ProjectQueries.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

using namespace benchmix;

namespace
{
constexpr double frameSeconds = 1.0 / 30.0;

// makeMix's 64 x 30 clips, and two more at the end of each of the first 40 tracks: 2,000.
Mix largeProject (bool effects)
{
    auto mix = makeMix (64, effects);
    for (size_t t = 0; t < 40; ++t)
    {
        auto& clips = mix.project.tracks[t].clips;
        for (int c = 30; c < 32; ++c)
        {
            auto clip = clips.back();
            clips.back().fadeOutFrames = rate / 10;
            clip.clipId = juce::Uuid().toDashedString();
            clip.timelineStartFrame = (int64_t) c * (2 * rate - rate / 10);
            clip.fadeInFrames = rate / 10;
            clip.fadeOutFrames = 0;
            clips.push_back (clip);
        }
    }
    return mix;
}

struct Workspace
{
    explicit Workspace (bool effects)
    {
        auto mix = largeProject (effects);
        cycle.hooks.refreshControls = [this]
        {
            benchmark::DoNotOptimize (computeControlState (cycle, {}, {}));
            // The inspection the refresh rules used to build beside the engine's mix.
            if (twoBuilds)
                benchmark::DoNotOptimize (buildMixSnapshot (cycle.project(), cycle.media, nullptr, true));
        };
        cycle.adoptProject (std::move (mix.project), {}, std::move (mix.media));
        trackId = cycle.project().tracks[7].trackId;
    }

    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::AudioDeviceManager devices;
    LabEngine engine { devices };
    LabEditCycle cycle { engine, [] { return juce::Time::getMillisecondCounterHiRes(); } };
    juce::String trackId;
    bool twoBuilds = false;
};

// The LAB page itself, with the same project; its refresh hooks are the page's own.
struct Page
{
    explicit Page (bool effects)
    {
        LabWorkspace::Options options;
        options.reopenLastProject = false;
        page = std::make_unique<LabWorkspace> (devices, std::move (options));
        host.setSize (1920, 1080);
        host.addAndMakeVisible (*page);
        page->setBounds (host.getLocalBounds());
        auto mix = largeProject (effects);
        page->editCycle().adoptProject (std::move (mix.project), {}, std::move (mix.media));
        trackId = page->editCycle().project().tracks[7].trackId;
    }

    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::AudioDeviceManager devices;
    juce::Component host;
    std::unique_ptr<LabWorkspace> page;
    juce::String trackId;
};

template <typename Fixture = Workspace, typename Step>
void measure (benchmark::State& state, Step step, const char* what)
{
    Fixture workspace (state.range (0) != 0);
    int n = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        step (workspace, n++);
        seconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - begin).count();
    }
    const double perStep = seconds / (double) std::max<benchmark::IterationCount> (state.iterations(), 1);
    state.counters["frame_ratio"] = perStep / frameSeconds;
    state.SetLabel (std::string (what) + (state.range (0) != 0 ? ", filter+eq per track" : ", clips only") + "; frame_ratio = step time / 33.3 ms");
}

// A drag step: commit without recording, the playing mix patched with the track's new gains,
// refresh rules.
void BM_LiveFaderStep (benchmark::State& state)
{
    measure (state, [] (Workspace& w, int n) { marrowick::lab::commands::setChannelGain (w.cycle, w.trackId, -0.01 * (n % 1000), false); },
             "live step");
}

// The live step beside two older forms of it, in turn on the same project, each timed on its own:
// the step that builds the engine's whole mix (what a step does when the playing mix cannot be
// patched), and that one with the dry mix the refresh rules used to build as well. The two-build
// side also runs today's refresh rules, so it is slightly dearer than it was (by BM_RefreshRules).
void BM_LiveFaderStepAgainstTwoBuilds (benchmark::State& state)
{
    Workspace w (state.range (0) != 0);
    int n = 0;
    double live = 0.0, oneBuild = 0.0, twoBuilds = 0.0;
    const auto timed = [&] (auto step)
    {
        const double gain = -0.01 * (n++ % 1000);
        const auto begin = std::chrono::steady_clock::now();
        step (gain);
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - begin).count();
    };
    const auto wholeBuildStep = [&w] (double gain)
    {
        findTrack (w.cycle.project(), w.trackId)->gainDb = gain;
        w.cycle.commitEdit (false);
    };
    for (auto _ : state)
    {
        live += timed ([&w] (double gain) { marrowick::lab::commands::setChannelGain (w.cycle, w.trackId, gain, false); });
        oneBuild += timed (wholeBuildStep);
        w.twoBuilds = true;
        twoBuilds += timed (wholeBuildStep);
        w.twoBuilds = false;
    }
    const double steps = (double) std::max<benchmark::IterationCount> (state.iterations(), 1);
    state.counters["frame_ratio"] = live / steps / frameSeconds;
    state.counters["one_build_frame_ratio"] = oneBuild / steps / frameSeconds;
    state.counters["two_build_frame_ratio"] = twoBuilds / steps / frameSeconds;
    state.counters["live_to_two_builds"] = live / twoBuilds;
    state.counters["one_to_two_builds"] = oneBuild / twoBuilds;
    state.SetLabel (std::string ("live step beside the whole-build steps") + (state.range (0) != 0 ? ", filter+eq per track" : ", clips only")
                    + "; x_to_two_builds = step time / two-build step time");
}

void BM_LiveFaderStepThroughThePage (benchmark::State& state)
{
    measure<Page> (state, [] (Page& p, int n) { p.page->channelActions().setGain (p.trackId, -0.01 * (n % 1000), false); },
                   "live step through the page");
}

// The release: the same plus the undo copy of the project.
void BM_FinalFaderStep (benchmark::State& state)
{
    measure (state, [] (Workspace& w, int n) { marrowick::lab::commands::setChannelGain (w.cycle, w.trackId, -0.01 * (n % 1000), true); },
             "final step");
}

void BM_EngineMixBuild (benchmark::State& state)
{
    measure (state, [] (Workspace& w, int) { w.cycle.rebuildEngineGraph(); }, "engine mix only");
}

void BM_RefreshRules (benchmark::State& state)
{
    measure (state, [] (Workspace& w, int) { benchmark::DoNotOptimize (computeControlState (w.cycle, {}, {})); }, "refresh rules only");
}

void BM_UndoCopy (benchmark::State& state)
{
    measure (state, [] (Workspace& w, int) { w.cycle.history.record (w.cycle.project()); }, "undo copy only");
}
} // namespace

BENCHMARK (BM_LiveFaderStep)->ArgName ("effects")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LiveFaderStepAgainstTwoBuilds)->ArgName ("effects")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LiveFaderStepThroughThePage)->ArgName ("effects")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_FinalFaderStep)->ArgName ("effects")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EngineMixBuild)->ArgName ("effects")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RefreshRules)->ArgName ("effects")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_UndoCopy)->ArgName ("effects")->Arg (0)->Unit (benchmark::kMillisecond);
