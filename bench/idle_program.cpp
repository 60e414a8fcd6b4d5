// bench-deps: qv_app qv_braxel qv_testsupport_workbench
// The workbench at rest: a built workspace with four result tiles and a Library page and the
// program's own LAB page (an empty project, its audio device closed), in a window on Xvfb, the
// workbench's 20 Hz timer and the LAB's 30 Hz timer running with nothing changing and the window
// drawing whatever that asks for. "core_share" is the process's CPU time per second of real time (1 = one whole core). Beside
// each mode the timer as it was before: every step followed by a repaint of the whole workspace.
#include "app/WorkbenchLab.h"
#include "braxel/Workbench.h"
#include "braxel/WorkbenchRealParts.h"
#include "support/DisplayServer.h"
#include "support/MessagePump.h"
#include "support/TempDir.h"
#include "support/WorkbenchPlainParts.h"
#include "support/XErrorTolerance.h"
#include "visual/Palette.h"

#include "RunCounterReporter.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>

namespace juce
{
// The Linux message loop's own step: dispatches one message or event, waiting for one when
// `returnIfNoPendingMessages` is false, as the program's loop does.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

using namespace std::chrono_literals;
using namespace marrowick;

namespace
{
double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec / 1e6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

SoundItem benchSound (const juce::String& id, int i, bool kept)
{
    SoundItem s;
    s.artifactId = juce::String::repeatedString (id, 64).substring (0, 64);
    s.title = (kept ? "kept " : "result ") + juce::String (i);
    s.kept = kept;
    s.duration = 1.0 + i;
    s.sampleRate = 44100;
    s.channels = 1 + i % 2;
    s.createdAt = "2026-12-0" + juce::String (1 + i % 9) + "T10:00:00Z";
    return s;
}

// The display and the framework, started once for the whole run.
struct Shell
{
    Shell()
    {
        qvtest::tolerateXErrorsForGoneWindows();
        display = std::make_unique<qvtest::DisplayServer>();
        gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        visual::installTheme (visual::Theme::light);
    }
    ~Shell()
    {
        gui.reset();
        display.reset();
    }
    std::unique_ptr<qvtest::DisplayServer> display;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};

std::unique_ptr<Shell> theShell;

Shell& shell()
{
    if (theShell == nullptr)
        theShell = std::make_unique<Shell>();
    return *theShell;
}

// Runs the message loop for a second, waiting for its events as the program's loop does.
void runMessageLoopForOneSecond()
{
    const auto due = juce::Time::getMillisecondCounterHiRes() + 1000.0;
    while (juce::Time::getMillisecondCounterHiRes() < due)
        juce::dispatchNextMessageOnSystemQueue (false);
}

// CPU time per second of real time over the benchmark's seconds of `run`.
void measureCoreShare (benchmark::State& state, const std::function<void()>& run)
{
    double cpu = 0.0, wall = 0.0;
    for (auto _ : state)
    {
        const auto cpuBefore = processCpuSeconds();
        const auto wallBefore = juce::Time::getMillisecondCounterHiRes();
        run();
        cpu += processCpuSeconds() - cpuBefore;
        wall += (juce::Time::getMillisecondCounterHiRes() - wallBefore) / 1000.0;
    }
    state.counters["core_share"] = wall > 0.0 ? cpu / wall : 0.0;
}

// The floor: an empty window of the same size with a 20 Hz timer that does nothing, before the
// workbench is built; and the window alone, which the framework's own timer (its vertical blank,
// at the display's refresh rate or 100 Hz where the display names none, as Xvfb does) keeps busy.
void measureEmptyWindow (benchmark::State& state, bool withTimer)
{
    shell();
    juce::DocumentWindow window ("Empty", juce::Colours::white, 0);
    window.setUsingNativeTitleBar (true);
    window.setSize (1440, 900);
    window.setVisible (true);
    struct Idle : juce::Timer
    {
        void timerCallback() override {}
    } timer;
    if (withTimer)
        timer.startTimerHz (20);
    measureCoreShare (state, runMessageLoopForOneSecond);
}

void BM_EmptyWindow (benchmark::State& state) { measureEmptyWindow (state, false); }
void BM_EmptyWindowWithTimer (benchmark::State& state) { measureEmptyWindow (state, true); }

struct IdleWorkbench
{
    IdleWorkbench()
    {
        shell();

        WorkbenchServices services;
        services.clock = [this] { return now; };
        useRealPreviewParts (services.parts, { false, state.file() });
        // The LAB keeps its projects and journal under the home folder: the bench's own.
        juce::File home (state.file().getChildFile ("home"));
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        useLabWorkspace (services.parts, [] {
            lab::LabWorkspace::Options options;
            options.reopenLastProject = false;
            return options;
        });
        services.parts = qvtest::withPlainParts (std::move (services.parts));
        window = std::make_unique<juce::DocumentWindow> ("Idle", visual::colour (visual::Role::paper), 0);
        window->setUsingNativeTitleBar (true);
        bench = new Workbench (visual::Theme::light, std::move (services));
        window->setContentOwned (bench, true);
        window->setVisible (true);
        qvtest::pumpMessagesUntil ([this] { return window->isShowing() && window->getPeer() != nullptr; }, 10s);

        SessionView view;
        auto& c = view.connection;
        c.checked = c.valid = c.stateFound = c.stateWritable = c.libraryFound = c.libraryWritable = c.engineVerified = c.engineKnown = true;
        view.sessionRestored = view.connected = view.ready = true;
        for (int i = 0; i < 4; ++i)
            view.braxelResults.push_back (benchSound (juce::String::charToString ((juce::juce_wchar) ('a' + i)), i, false));
        for (int i = 0; i < 12; ++i)
            view.libraryItems.push_back (benchSound (juce::String::toHexString (i + 1), i, true));
        view.selectedId = view.braxelResults[1].artifactId;
        bench->applySessionView (view);
        // The start-up cover ends after its shortest time, counted from the first tick that sees it.
        qvtest::pumpMessagesFor (200ms);
        now = 1500.0;
        qvtest::pumpMessagesUntil ([this] { return ! bench->overlayActive(); }, 10s);
        juce::Component::unfocusAllComponents();
    }

    ~IdleWorkbench() { window.reset(); }

    // One second of the program's message loop, waiting for its events as the program's does: the
    // workbench's 20 Hz timer runs its step, and for the timer
    // as it was, a repaint of the whole workspace follows every step.
    void runOneSecond (bool repaintEveryTick)
    {
        struct Repainter : juce::Timer
        {
            explicit Repainter (Workbench& b) : bench (b) {}
            void timerCallback() override { bench.repaint(); }
            Workbench& bench;
        } repainter (*bench);
        if (repaintEveryTick)
            repainter.startTimerHz (20);
        runMessageLoopForOneSecond();
    }

    qvtest::TempDir state;
    double now = 0.0;
    std::unique_ptr<juce::DocumentWindow> window;
    Workbench* bench = nullptr;
};

std::unique_ptr<IdleWorkbench> theWorkbench;

IdleWorkbench& idleWorkbench()
{
    if (theWorkbench == nullptr)
        theWorkbench = std::make_unique<IdleWorkbench>();
    return *theWorkbench;
}

void runIdle (benchmark::State& state, WorkbenchMode mode, bool repaintEveryTick)
{
    auto& idle = idleWorkbench();
    idle.bench->setWorkspaceMode (mode);
    qvtest::pumpMessagesFor (200ms);
    measureCoreShare (state, [&] { idle.runOneSecond (repaintEveryTick); });
}

const std::pair<const char*, WorkbenchMode> modes[] { { "braxel", WorkbenchMode::braxel },
                                                      { "library", WorkbenchMode::library },
                                                      { "lab", WorkbenchMode::lab } };
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    benchmark::RegisterBenchmark ("empty_window", BM_EmptyWindow)->Iterations (3)->Unit (benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark ("empty_window_with_timer", BM_EmptyWindowWithTimer)->Iterations (3)->Unit (benchmark::kMillisecond)->UseRealTime();
    for (const auto& [name, mode] : modes)
    {
        const std::string now = std::string ("idle_") + name, before = now + "_repainting_every_tick";
        benchmark::RegisterBenchmark (now.c_str(), [mode = mode] (benchmark::State& s) { runIdle (s, mode, false); })
            ->Iterations (3)->Unit (benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark (before.c_str(), [mode = mode] (benchmark::State& s) { runIdle (s, mode, true); })
            ->Iterations (3)->Unit (benchmark::kMillisecond)->UseRealTime();
    }
    benchreport::RunCounterReporter reporter ("core_share");
    benchmark::RunSpecifiedBenchmarks (&reporter);
    // The workbench goes before the framework and the display it was shown on.
    theWorkbench.reset();
    theShell.reset();
    const auto floor = reporter.valueOf ("empty_window_with_timer");
    std::printf ("empty window alone: %.2f %% of a core; with a 20 Hz timer: %.2f %%\n", 100.0 * reporter.valueOf ("empty_window"), 100.0 * floor);
    for (const auto& [name, mode] : modes)
    {
        const auto idle = reporter.valueOf (std::string ("idle_") + name);
        const auto before = reporter.valueOf (std::string ("idle_") + name + "_repainting_every_tick");
        std::printf ("%-8s at rest: %.2f %% of a core (%.2f %% above the empty window); repainting every tick as before: %.2f %% (%.1fx)\n",
                     name, 100.0 * idle, 100.0 * (idle - floor), 100.0 * before, idle > 0.0 ? before / idle : 0.0);
    }
    return 0;
}
