/*
 * Checks the one status line at the bottom of the workbench's modes and the separate text about
 * the engine. Both choose the first matching condition from an ordered list, so most cases set two
 * conditions or sit right at a limit to fix the order. The status line depends on the session
 * view, on notices with a mode and a deadline, and on the current time, which the tests pass in as
 * plain milliseconds. takeViewNotices is the step that turns a new message in the view into such a
 * notice.
 */
#include "braxel/workbench/StatusTexts.h"

#include "WorkbenchFixtures.h"

#include <functional>
#include <gtest/gtest.h>

using namespace marrowick;
using qvtest::readyView;

namespace
{
using Edit = std::function<void (SessionView&, StatusNotices&)>;

// One case: the edit changes a ready view and empty notices, and the other fields are passed to
// statusLine or compared with its answer.
struct Row
{
    const char* name;
    WorkbenchMode mode;
    Edit edit;
    bool previewFailed;
    double now;
    juce::String text;
    bool warning;
};

// Each row starts from a fresh view and fresh notices, so no row depends on the ones before it.
// The row's name is printed on failure, since the line number is the same for all.
void runRows (const std::vector<Row>& rows)
{
    for (const auto& row : rows)
    {
        auto view = readyView();
        StatusNotices notices;
        row.edit (view, notices);
        const auto line = statusLine (view, notices, row.mode, row.previewFailed, row.now);
        EXPECT_EQ (line.text, row.text) << row.name;
        EXPECT_EQ (line.warning, row.warning) << row.name;
    }
}

// Sets the three job fields together; the surface decides in which mode the job's text may appear.
void runningJob (SessionView& v, const char* surface, const char* state)
{
    v.jobActive = true;
    v.jobSurface = surface;
    v.jobState = state;
}
} // namespace

TEST (StatusLine, FirstMatchingRowWins)
{
    const auto B = WorkbenchMode::braxel, P = WorkbenchMode::play, L = WorkbenchMode::library;
    // The order under test is unsaved changes, restart, storage, restore warning, then jobs. The
    // first four are warnings and the job texts are not. A job shows only in the mode of its own
    // surface, so LIBRARY never shows one. A failed engine check leaves the line empty, because it
    // says nothing about the saved folders.
    runRows ({
        { "unsaved beats everything", B,
          [] (SessionView& v, StatusNotices&) { v.unsavedChanges = true; v.connection.restartRequired = true; }, false, 0,
          "Your latest changes have not been saved. Restore access to your saved folder.", true },
        { "restart hides every job text", B,
          [] (SessionView& v, StatusNotices&) { v.connection.restartRequired = true; runningJob (v, "braxel", "running"); }, false,
          0, "Restart Quorvane to finish restoring your connection.", true },
        { "a storage check fails", B, [] (SessionView& v, StatusNotices&) { v.connection.libraryWritable = false; }, false, 0,
          "Your saved folders are unavailable. Restore access in Settings.", true },
        { "the engine check alone is not a storage failure", B,
          [] (SessionView& v, StatusNotices&) { v.connection.engineVerified = false; }, false, 0, "", false },
        { "restore warning", P, [] (SessionView& v, StatusNotices&) { v.startupNotice = "Corrupt session preserved; safe defaults restored."; },
          false, 0, "Corrupt session preserved; safe defaults restored.", true },
        { "submitting here", B, [] (SessionView& v, StatusNotices&) { runningJob (v, "braxel", "submitting"); }, false, 0,
          "Preparing generation...", false },
        { "queued in PLAY", P, [] (SessionView& v, StatusNotices&) { runningJob (v, "play", "queued"); }, false, 0,
          "Waiting to generate...", false },
        { "cancelling", B, [] (SessionView& v, StatusNotices&) { runningJob (v, "braxel", "cancelling"); }, false, 0,
          "Cancelling generation...", false },
        { "running", B, [] (SessionView& v, StatusNotices&) { runningJob (v, "braxel", "running"); }, false, 0,
          "Generating sounds...", false },
        { "a LAB job is not shown in BRAXEL", B, [] (SessionView& v, StatusNotices&) { runningJob (v, "lab", "running"); }, false,
          0, "", false },
        { "a PLAY job is not shown in BRAXEL", B, [] (SessionView& v, StatusNotices&) { runningJob (v, "play", "running"); },
          false, 0, "", false },
        { "no job text in LIBRARY", L, [] (SessionView& v, StatusNotices&) { runningJob (v, "braxel", "running"); }, false, 0,
          "", false },
    });
}

TEST (StatusLine, TimedRowsShowOnlyInTheirModeUntilTheirDeadline)
{
    const auto B = WorkbenchMode::braxel, P = WorkbenchMode::play, L = WorkbenchMode::library;
    // The message lives in the view, but its mode and deadline live in the notices; the line needs
    // both parts to show it.
    const Edit failedSelection = [] (SessionView& v, StatusNotices& n) {
        v.selectFailureMessage = "This result is unavailable. Choose another sound.";
        v.selectFailureCounter = 1;
        n.failedSelectionMode = WorkbenchMode::library;
        n.failedSelectionDeadline = 7000;
    };
    // Here the text itself is kept in the notices, so the view needs no edit.
    const Edit error = [] (SessionView&, StatusNotices& n) {
        n.errorText = "The generation failed.";
        n.errorMode = WorkbenchMode::braxel;
        n.errorDeadline = 8000;
    };
    // Only a mode and a deadline are stored; the words "Audio exported." come from statusLine.
    const Edit exported = [] (SessionView&, StatusNotices& n) {
        n.exportMode = WorkbenchMode::library;
        n.exportDeadline = 4000;
    };
    // A deadline is the first moment at which the text is gone: 6999 still shows the failed
    // selection and 7000 does not, and likewise 7999 and 8000 for the error, 3999 and 4000 for the
    // export. A notice must also match the current mode. The row that sets a failed selection and
    // an error moves the error to LIBRARY, as otherwise the mode alone would hide it and the order
    // would go untested.
    runRows ({
        { "failed selection in LIBRARY", L, failedSelection, false, 6999, "This result is unavailable. Choose another sound.", false },
        { "failed selection past its deadline", L, failedSelection, false, 7000, "", false },
        { "failed selection outside LIBRARY", B, failedSelection, false, 0, "", false },
        { "failed selection beats the error", L,
          [&] (SessionView& v, StatusNotices& n) { failedSelection (v, n); error (v, n); n.errorMode = WorkbenchMode::library; },
          false, 0, "This result is unavailable. Choose another sound.", false },
        { "error in its mode", B, error, false, 7999, "The generation failed.", false },
        { "error after switching mode", P, error, false, 100, "", false },
        { "error past its deadline", B, error, false, 8000, "", false },
        { "a job beats the error", B, [&] (SessionView& v, StatusNotices& n) { error (v, n); runningJob (v, "braxel", "running"); },
          false, 0, "Generating sounds...", false },
        { "recovery here", B, [] (SessionView& v, StatusNotices&) { v.resultsRecoveryPending = true; }, false, 0,
          "Checking earlier sounds...", false },
        { "recovery of another surface", P, [] (SessionView& v, StatusNotices&) { v.resultsRecoveryPending = true; }, false, 0,
          "", false },
        { "preview failure in LIBRARY", L, [] (SessionView&, StatusNotices&) {}, true, 0,
          "Could not play this recording. Choose another sound or check the file.", false },
        { "preview failure elsewhere", B, [] (SessionView&, StatusNotices&) {}, true, 0, "", false },
        { "export notice", L, exported, false, 3999, "Audio exported.", false },
        { "export notice gone", L, exported, false, 4000, "", false },
        { "export notice in another mode", B, exported, false, 0, "", false },
    });
}

// An error that arose in BRAXEL hides in PLAY and shows again back in BRAXEL within its 8 s.
TEST (StatusLine, ErrorReturnsWithItsMode)
{
    StatusNotices n;
    // stored begins as a default view, so the message with counter 1 below counts as new.
    SessionView stored, view = readyView();
    view.messageActivity = "braxel";
    view.messageCounter = 1;
    view.userMessage = "ORVEX rejected the job.";
    juce::String pending;
    // The message is taken in while PLAY is open, yet it belongs to BRAXEL because of its
    // activity. Taken at 0, it gets a deadline of 8000.
    takeViewNotices (n, stored, view, WorkbenchMode::play, 0.0, pending);
    EXPECT_EQ (statusLine (view, n, WorkbenchMode::play, false, 10).text, "");
    // The engine's own wording is not shown as it came: "ORVEX rejected the job." is put into the
    // workbench's words.
    EXPECT_EQ (statusLine (view, n, WorkbenchMode::braxel, false, 7000).text, "audio engine rejected the generation.");
    // Coming back to the mode does not extend the time; one millisecond after the deadline the
    // line is empty.
    EXPECT_EQ (statusLine (view, n, WorkbenchMode::braxel, false, 8001).text, "");
}

TEST (StatusLine, LabShowsOnlyWarnings)
{
    // An empty text hides the label even in a mode that shows every kind of line.
    EXPECT_FALSE (statusLabelVisible ({ "", false }, WorkbenchMode::braxel));
    EXPECT_TRUE (statusLabelVisible ({ "Generating sounds...", false }, WorkbenchMode::braxel));
    // LAB drops this one because it is not a warning; the restart text below has the warning flag
    // and stays.
    EXPECT_FALSE (statusLabelVisible ({ "Audio exported.", false }, WorkbenchMode::lab));
    EXPECT_TRUE (statusLabelVisible ({ "Restart Quorvane to finish restoring your connection.", true }, WorkbenchMode::lab));
}

TEST (EngineStatusText, FirstMatchingRowWins)
{
    struct Case
    {
        const char* name;
        std::function<void (SessionView&)> edit;
        juce::String text;
    };
    // The order is storage, ready, verifying or connecting, failure codes, then connected or not.
    // So a code left over from earlier is ignored while the engine is ready or still being
    // verified: GPU_OUT_OF_MEMORY gives its own text only once both are false. A code without a
    // text of its own falls back to the general line about the setup. In the last two rows only
    // connected differs, which separates an engine still loading from one that is not there.
    const Case cases[] = {
        { "storage check fails even when ready", [] (SessionView& v) { v.connection.stateFound = false; },
          "Original saved folders unavailable. Check setup to restore access." },
        { "ready", [] (SessionView&) {}, "Sound engine ready." },
        { "busy code while ready", [] (SessionView& v) { v.failureCode = "ORVEX_BUSY"; }, "Sound engine ready." },
        { "verifying", [] (SessionView& v) { v.ready = false; v.verifying = true; v.failureCode = "GPU_OUT_OF_MEMORY"; },
          "Getting ready to generate..." },
        { "connecting", [] (SessionView& v) { v.ready = v.connected = false; v.connecting = true; }, "Getting ready to generate..." },
        { "out of memory", [] (SessionView& v) { v.ready = false; v.failureCode = "GPU_OUT_OF_MEMORY"; },
          "Not enough memory to generate. Close heavy applications and reconnect." },
        { "files missing", [] (SessionView& v) { v.ready = false; v.failureCode = "ENGINE_FILES_MISSING"; },
          "Audio engine files are missing. Repair the engine installation." },
        { "busy", [] (SessionView& v) { v.ready = false; v.failureCode = "ORVEX_BUSY"; },
          juce::String (juce::CharPointer_UTF8 ("Couldn\xe2\x80\x99t verify the running sound engine. Open Engine setup to reconnect.")) },
        { "another code", [] (SessionView& v) { v.ready = v.connected = false; v.failureCode = "ENGINE_START_FAILED"; },
          "Generation unavailable. Check the audio engine setup." },
        { "engine check alone", [] (SessionView& v) { v.ready = false; v.connection.engineVerified = false; v.failureCode = "ORVEX_VERIFICATION_FAILED"; },
          "Generation unavailable. Check the audio engine setup." },
        { "loading", [] (SessionView& v) { v.ready = false; }, "Getting ready to generate..." },
        { "not connected", [] (SessionView& v) { v.ready = v.connected = false; }, "Sound engine not ready. Check setup or reconnect." },
    };
    for (const auto& c : cases)
    {
        // A fresh view for each case, because the edits only switch things off or on and would
        // otherwise add up.
        auto view = readyView();
        c.edit (view);
        EXPECT_EQ (engineStatusText (view), c.text) << c.name;
    }
    // The ready text is 19 characters long; a change to its wording has to change this number as
    // well.
    EXPECT_EQ (engineStatusText (readyView()).length(), 19);
}
