/*
 * Checks when the startup overlay shows, which stage it has reached and what it says.
 * overlayStepAt turns a view and an elapsed time into a step without keeping state, so a table of
 * cases covers it. StartupOverlayClock adds the state: it fixes the starting time, feeds it the
 * difference on each tick and stops for good once a step has stage 0.
 */
#include "braxel/workbench/StartupOverlayTiming.h"

#include "WorkbenchFixtures.h"

#include <functional>
#include <gtest/gtest.h>

using namespace marrowick;

TEST (StartupOverlay, StagesTimesAndTexts)
{
    struct Case
    {
        const char* name;
        std::function<void (SessionView&)> edit;
        double elapsed;
        int stage;
        juce::String text;
    };
    const auto restoredAndReady = [] (SessionView&) {};
    // The view stays connected, so the text speaks of loading models and only the one-minute limit
    // can end the overlay.
    const auto neverSettles = [] (SessionView& v) { v.ready = false; };
    const auto notRestored = [] (SessionView& v) { v.sessionRestored = false; };
    // The stages begin at 0, 8 and 20 seconds; stage 0 means the overlay is over. Pairs such as
    // 1199 and 1200 or 59999 and 60000 show that each limit belongs to the later side. The text is
    // still filled in at stage 0.
    const Case cases[] = {
        { "ready at once still waits 1.2 s", restoredAndReady, 0, 1, "Preparing your workspace" },
        { "ready just before 1.2 s", restoredAndReady, 1199, 1, "Preparing your workspace" },
        { "ready at 1.2 s ends", restoredAndReady, 1200, 0, "Preparing your workspace" },
        { "loading models", neverSettles, 1200, 1, "Loading sound models" },
        { "stage 2 from 8 s", neverSettles, 8000, 2, "Loading sound models" },
        { "stage 3 from 20 s", neverSettles, 20000, 3, "Loading sound models" },
        { "still stage 3 before a minute", neverSettles, 59999, 3, "Loading sound models" },
        { "a minute ends it", neverSettles, 60000, 0, "Loading sound models" },
        { "not restored never ends", notRestored, 120000, 3, "Preparing your workspace" },
        { "verifying", [] (SessionView& v) { v.verifying = true; v.connecting = true; }, 5000, 1, "Verifying the sound engine" },
        { "connecting", [] (SessionView& v) { v.connecting = true; v.connected = false; v.ready = false; }, 9000, 2,
          "Connecting to the sound engine" },
        { "connecting very slowly", [] (SessionView& v) { v.connecting = true; v.connected = false; v.ready = false; }, 20000, 3,
          "Connecting to the sound engine" },
        { "a minute ends it while still connecting", [] (SessionView& v) { v.connecting = true; v.connected = false; v.ready = false; },
          60000, 0, "Connecting to the sound engine" },
        { "verifying slowly before anything was checked", [] (SessionView& v) { v = {}; v.verifying = true; }, 9000, 2,
          "Verifying the sound engine" },
        { "a failure settles before any check", [] (SessionView& v) {
              // Clears what readyView had set, so the failure code has to settle the overlay
              // without any finished check behind it.
              v = {};
              v.sessionRestored = true;
              v.failureCode = "ENGINE_START_FAILED";
          },
          2000, 0, "Preparing your workspace" },
        { "a failure settles", [] (SessionView& v) { v.ready = v.connected = false; v.failureCode = "ENGINE_START_FAILED"; }, 2000,
          0, "Preparing your workspace" },
        { "blocked storage settles before the restore", [] (SessionView& v) {
              // Unwritable storage ends the overlay although the session is not restored, since
              // waiting longer would only hide the problem.
              v.sessionRestored = v.ready = v.connected = false;
              v.connection.stateWritable = false;
          },
          1500, 0, "Preparing your workspace" },
        { "a restart settles", [] (SessionView& v) { v.sessionRestored = v.ready = false; v.connection.restartRequired = true; },
          1500, 0, "Preparing your workspace" },
        { "the engine check alone needs the restore", [] (SessionView& v) {
              // A failed engine check is no such reason: without the restore the overlay stays,
              // here at stage 3 after 30 seconds.
              v.sessionRestored = v.ready = v.connected = false;
              v.connection.engineVerified = false;
          },
          30000, 3, "Preparing your workspace" },
    };
    for (const auto& c : cases)
    {
        auto view = qvtest::readyView();
        c.edit (view);
        const auto step = overlayStepAt (view, c.elapsed);
        EXPECT_EQ (step.stage, c.stage) << c.name;
        EXPECT_EQ (step.text, c.text) << c.name;
        EXPECT_EQ (step.elapsedMs, c.elapsed) << c.name;
    }
}

// The clock starts on the first tick the workspace is showing and ends for good at stage 0.
TEST (StartupOverlay, ClockStartsOnFirstShowingTickAndNeverReturns)
{
    StartupOverlayClock clock;
    auto view = qvtest::readyView();
    // A tick while the workspace is hidden must not start the clock. Counted from 5000, the tick
    // at 11000 would be 6 seconds in and the overlay of this ready view would already be gone.
    EXPECT_FALSE (clock.tick (view, 5000, false).has_value());
    // This tick is time zero, so 11000 is one second in and 11200 reaches the 1.2 s minimum
    // exactly.
    ASSERT_TRUE (clock.tick (view, 10000, true).has_value());
    EXPECT_EQ (clock.tick (view, 11000, true)->stage, 1);
    const auto end = clock.tick (view, 11200, true);
    ASSERT_TRUE (end.has_value());
    EXPECT_EQ (end->stage, 0);
    EXPECT_EQ (end->elapsedMs, 1200);
    EXPECT_FALSE (clock.active());
    // The view is no longer ready, which would bring up a loading text if the clock could start
    // again.
    view.ready = false;
    EXPECT_FALSE (clock.tick (view, 12000, true).has_value());
}
