// The workbench at rest: with its real tiles on screen and nothing changing, its timer repaints
// nothing in BRAXEL, the Library or LAB; what the timer alone moves (a notice running out) is still
// drawn on the next tick, and a new view is drawn at once.
#include "WorkbenchWindow.h"

#include "braxel/PreviewFixtures.h"
#include "braxel/WorkbenchFixtures.h"
#include "braxel/WorkbenchRealParts.h"
#include "session/SoundCache.h"
#include "support/MessagePump.h"
#include "support/TempDir.h"
#include "support/WavBytes.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace marrowick;

namespace
{
// Lies over the whole workspace and notes what is painted: whatever part of the window is drawn
// again, the probe on top is drawn there as well. Its own marker, one pixel in the corner, tells
// when the drawing asked for before it has been done.
struct PaintProbe : juce::Component
{
    inline static const juce::Rectangle<int> marker { 0, 0, 1, 1 };

    PaintProbe()
    {
        setInterceptsMouseClicks (false, false);
        setWantsKeyboardFocus (false);
        setAlwaysOnTop (true);
        setOpaque (false);
    }
    void paint (juce::Graphics& g) override
    {
        const auto area = g.getClipBounds();
        if (area.intersects (marker))
            markerDrawn = true;
        if (! marker.expanded (1).contains (area))
            ++paints;
    }
    int paints = 0;
    bool markerDrawn = false;
};

struct IdleBench
{
    qvtest::TempDir state;
    double now = 0.0;
    std::unique_ptr<qvtest::WorkbenchWindow> w;
    PaintProbe probe;

    IdleBench()
    {
        WorkbenchServices services;
        services.clock = [this] { return now; };
        useRealPreviewParts (services.parts, { false, state.file() });
        w = std::make_unique<qvtest::WorkbenchWindow> (visual::Theme::light, std::move (services));
        bench().addAndMakeVisible (probe);
        probe.setBounds (bench().getLocalBounds());
    }

    ~IdleBench() { bench().removeChildComponent (&probe); }

    Workbench& bench() { return w->workbench(); }
    SoundTile& tile (int i) { return dynamic_cast<WorkbenchSoundTile&> (bench().resultTile (i)).tile(); }

    // A sound in the sound cache under the SHA-256 of its bytes, so that its thumbnail is made.
    SoundItem cachedSound (const juce::String& title, int frames)
    {
        const auto bytes = qvtest::makeWav (qvtest::floatWav (1, 44100, frames, [] (juce::int64 i, int) {
            return (float) std::sin ((double) i * 0.05) * 0.5f;
        }));
        SoundItem s;
        s.artifactId = qvtest::sha256Hex (std::string ((const char*) bytes.getData(), bytes.getSize()));
        s.file = soundCacheFile (state.file(), s.artifactId);
        s.file.getParentDirectory().createDirectory();
        s.file.replaceWithData (bytes.getData(), bytes.getSize());
        s.title = title;
        s.jobId = "job_1";
        s.duration = frames / 44100.0;
        s.sampleRate = 44100;
        s.channels = 1;
        s.cached = true;
        return s;
    }

    // Runs the timer `ticks` times, then has the marker drawn: the paints of anything more than it
    // since the last call (the workbench's own timer runs in between as well).
    int paintsOver (int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            bench().runTimerStep();
        probe.markerDrawn = false;
        probe.repaint (PaintProbe::marker);
        EXPECT_TRUE (qvtest::pumpMessagesUntil ([this] { return probe.markerDrawn; }, 10s));
        return std::exchange (probe.paints, 0);
    }

    // Ticks until one tick draws nothing: what a change left to draw is drawn.
    void settle()
    {
        for (int i = 0; i < 20 && paintsOver (1) != 0; ++i) {}
    }
};

TEST (WorkbenchIdle, NothingIsRepaintedWhileNothingChangesInAnyMode)
{
    IdleBench b;
    auto view = qvtest::readyViewWithLibrary (12);
    for (int i = 0; i < 4; ++i)
        view.braxelResults.push_back (b.cachedSound ("result " + juce::String (i), 4410 * (i + 1)));
    view.selectedId = view.braxelResults[1].artifactId;
    view.jobId = "job_1";
    view.jobState = "succeeded";
    b.bench().applySessionView (view);
    // The start-up cover ends after its shortest time, counted from the first tick that sees it.
    b.bench().runTimerStep();
    b.now = 1500.0;
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! b.bench().overlayActive(); }, 10s));
    // The tiles draw their thumbnails once the cache has made them.
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
        for (int i = 0; i < 4; ++i)
            if (b.tile (i).thumbnail() == nullptr)
                return false;
        return true;
    }, 10s));

    // A focused text field's caret blinks; that is the framework's and not the workbench's.
    juce::Component::unfocusAllComponents();
    for (const auto mode : { WorkbenchMode::braxel, WorkbenchMode::library, WorkbenchMode::lab, WorkbenchMode::play })
    {
        SCOPED_TRACE ((int) mode);
        b.bench().setWorkspaceMode (mode);
        b.settle();
        EXPECT_EQ (b.paintsOver (40), 0);
    }

    b.bench().setWorkspaceMode (WorkbenchMode::braxel);
    b.settle();
    // A notice is drawn at once, and its end on the first tick after its deadline, by the timer alone.
    b.bench().showStatusMessage ("Saved", 1000);
    EXPECT_GT (b.paintsOver (1), 0);
    EXPECT_EQ (b.paintsOver (5), 0);
    b.now += 1001.0;
    EXPECT_GT (b.paintsOver (1), 0);
    EXPECT_EQ (b.paintsOver (5), 0);

    // Another selection comes in a view: the tiles and the stage are drawn again, once.
    view.selectedId = view.braxelResults[2].artifactId;
    b.bench().applySessionView (view);
    EXPECT_TRUE (b.tile (2).isSelectedSound());
    EXPECT_GT (b.paintsOver (1), 0);
    b.settle();
    EXPECT_EQ (b.paintsOver (40), 0);
}
} // namespace
