/*
 * Builds a workbench around the real session controller and walks it to the states that tests
 * start from. One event log and one thread pool are shared by the services, so session starts,
 * saves and the parts' events end up in a single sequence. The steps build on each other: the
 * cover goes and BRAXEL is chosen, the prompt is typed, GENERATE is clicked, and the four results
 * are awaited.
 */
#include "StandinWorkbench.h"

#include "session/SavedSessionStorage.h"
#include "session/SessionEngineSetupServices.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using marrowick::WorkbenchControl;

namespace qvtest
{
namespace
{
// The saved-session file as the session writes it, noting each write in the log.
struct RecordingStorage : marrowick::SavedSessionStorage
{
    explicit RecordingStorage (std::shared_ptr<qvtest::EventLog> l) : log (std::move (l)) {}
    juce::Result save (const juce::File& folder, const marrowick::SessionView& state, const marrowick::SessionJobRecord& job,
                       const juce::var& drafts) override
    {
        // The real save runs first, so the log tells its outcome and not just the attempt; the
        // caller gets the result unchanged.
        auto result = SavedSessionStorage::save (folder, state, job, drafts);
        log->add (result.wasOk() ? "session saved" : "session save failed");
        return result;
    }
    std::shared_ptr<qvtest::EventLog> log;
};
} // namespace

marrowick::WorkbenchServices realSessionServices (std::shared_ptr<EventLog> log, std::shared_ptr<juce::ThreadPool> pool)
{
    marrowick::WorkbenchServices s;
    // The log is captured by value, so it lives as long as the services do.
    s.makeSession = [log] (marrowick::SessionController::Listener listener, bool firstRun) {
        log->add ("session built");
        auto environment = marrowick::SessionEnvironment::fromProcess (marrowick::makeSessionEngineSetup(),
                                                                       std::make_shared<RecordingStorage> (log));
        return std::make_unique<marrowick::SessionController> (std::move (listener), firstRun, true, std::move (environment));
    };
    s.runInBackground = [pool] (std::function<void()> job) { pool->addJob (std::move (job)); };
    s.reducedMotion = [] { return true; };
    s.clock = [] { return juce::Time::getMillisecondCounterHiRes(); };
    s.readStartupFacts = [] { return marrowick::readWorkbenchStartupFacts(); };
    s.parts = recordingParts (log);
    return s;
}

StandinWorkbench::StandinWorkbench (std::function<void (marrowick::WorkbenchServices&)> adjust, marrowick::visual::Theme theme)
{
    // The members are already built here, so the environment overrides are in force before the
    // window is made. `adjust` sees the services filled in and can replace a single one; an empty
    // function is skipped, since calling it would throw.
    auto s = realSessionServices (log, pool);
    if (adjust)
        adjust (s);
    w = std::make_unique<WorkbenchWindow> (theme, std::move (s));
}

StandinWorkbench::~StandinWorkbench()
{
    // Reset by hand because members are otherwise destroyed only after this body, and
    // rememberEngine has to follow the window's end.
    w.reset();
    engine.rememberEngine();
}

void StandinWorkbench::readyInBraxel()
{
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! bench().overlayActive(); }, 120s)) << view().userMessage;
    // Comes before the check of `ready`, which returns from the function when it fails.
    engine.rememberEngine();
    ASSERT_TRUE (view().ready) << view().failureCode << " " << view().userMessage;
    EXPECT_EQ (bench().button (WorkbenchControl::engine).getButtonText(), "ENGINE READY");
    bench().button (WorkbenchControl::navBraxel).triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return bench().workspaceMode() == marrowick::WorkbenchMode::braxel; }, 5s));
}

void StandinWorkbench::readyToGenerate (const juce::String& prompt)
{
    readyInBraxel();
    // A failed ASSERT leaves only the function it stands in, so the caller has to ask before it
    // goes on.
    if (::testing::Test::HasFatalFailure())
        return;
    auto& editor = bench().promptEditor();
    editor.grabKeyboardFocus();
    editor.insertTextAtCaret (prompt);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return bench().button (WorkbenchControl::generate).isEnabled(); }, 5s));
}

void StandinWorkbench::clickGenerate()
{
    bench().button (WorkbenchControl::generate).triggerClick();
    // Either state will do, because a quick job may be over between two looks at jobActive.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return view().jobActive || ! view().braxelResults.empty(); }, 30s)) << view().userMessage;
}

void StandinWorkbench::generateFour (const juce::String& prompt)
{
    readyToGenerate (prompt);
    clickGenerate();
    // Both conditions are needed: results may be listed while the job still runs, and a job may
    // end with fewer than four.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! view().jobActive && view().braxelResults.size() == 4; }, 90s))
        << view().statusLine << " / " << view().userMessage;
}
} // namespace qvtest
