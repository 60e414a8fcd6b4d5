/*
 * Checks how raw error text becomes a sentence for the user, and how a new session view turns into
 * timed notices. prepareErrorText is tested alone on strings, while takeViewNotices compares a
 * stored view with a new one and writes its results into a StatusNotices and the caller's pending
 * selection. Times are passed in as plain milliseconds, so each deadline can be checked exactly
 * without waiting. Several tests call takeViewNotices repeatedly on the same StatusNotices, so the
 * order of those calls matters.
 */
#include "braxel/workbench/ErrorText.h"
#include "braxel/workbench/StatusNotices.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
// The comparison is exact, so a change to this wording in prepareErrorText has to be repeated
// here.
const juce::String neutral = "Could not complete this action. Check the selected file and storage access.";
}

TEST (ErrorText, PathsAreRedactedAndEngineWordsBecomeUserWords)
{
    struct Case
    {
        const char* text;
        juce::String expected;
    };
    // One path anywhere replaces the whole sentence, even when engine words follow it, as in the
    // /opt/orvex row. A slash counts at the start of the text or after a space, quote, bracket or
    // equals sign, but "0/4", "and/or" and "1 / 2" stay as they are. Words are also replaced
    // inside longer ones, so ORVEX_BUSY becomes "audio engine_BUSY".
    const Case cases[] = {
        // Paths of every kind give the neutral sentence as a whole.
        { "Cannot read C:\\Users\\ann\\kick.wav", neutral },
        { "Cannot read \\\\server\\share\\kick.wav", neutral },
        { "Cannot read /Users/ann/kick.wav", neutral },
        { "Cannot read /home/ann/kick.wav", neutral },
        { "Cannot read /tmp/qv-1/kick.wav", neutral },
        { "Cannot write /mnt/usb/out.wav", neutral },
        { "Cannot write /media/ann/disk/out.wav", neutral },
        { "No access to /root", neutral },
        { "Library at /srv/sounds is read-only", neutral },
        { "Missing: '/var/lib/x' job", neutral },
        { "(/opt/orvex) ORVEX failed", neutral },
        { "path=/data/x", neutral },
        { "Saved in ~/Music/kick.wav", neutral },
        { "/etc/passwd", neutral },
        { "Cannot open file:///tmp/x.wav", neutral },
        // Slashes that are not paths stay, and the words are replaced case-sensitively, each time.
        { "The job failed; ORVEX job queue full.", "The generation failed; audio engine generation queue full." },
        { "The workspace is busy", "The saved folder is busy" },
        { "Jobs and ORVEX_BUSY and Workspace", "Jobs and audio engine_BUSY and Workspace" },
        { "queued 0/4 and/or later", "queued 0/4 and/or later" },
        { "rate 1 / 2", "rate 1 / 2" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (prepareErrorText (c.text), c.expected) << c.text;
}

// Step 2 of taking a view: only a new error of a user activity that is not the engine failure
// reaches the status line, in the mode of its activity, for 8 s.
TEST (ErrorText, NewErrorsAreTakenOnlyFromUserActivities)
{
    struct Case
    {
        const char* activity;
        juce::uint64 counter;
        const char* message;
        const char* failure;
        // The "action" activity has no mode of its own, so its error appears in this one; "braxel"
        // and "play" errors keep their own mode wherever the user is.
        WorkbenchMode current;
        bool taken;
        // Compared only when taken is true; in the other rows it is just a filler value.
        WorkbenchMode mode;
    };
    const Case cases[] = {
        { "braxel", 1, "The job failed.", "", WorkbenchMode::library, true, WorkbenchMode::braxel },
        { "play", 1, "The job failed.", "", WorkbenchMode::braxel, true, WorkbenchMode::play },
        { "action", 1, "Export failed.", "", WorkbenchMode::library, true, WorkbenchMode::library },
        { "background", 1, "Health lost.", "", WorkbenchMode::braxel, false, WorkbenchMode::play },
        { "lab", 1, "LAB job failed.", "", WorkbenchMode::braxel, false, WorkbenchMode::play },
        { "braxel", 1, "Engine down.", "Engine down.", WorkbenchMode::braxel, false, WorkbenchMode::play },
        { "braxel", 0, "Old message.", "", WorkbenchMode::braxel, false, WorkbenchMode::play },
    };
    for (const auto& c : cases)
    {
        // Fresh notices for each row, so that a counter seen in one row cannot make the next row's
        // error look old.
        StatusNotices n;
        SessionView stored, view;
        view.messageActivity = c.activity;
        view.messageCounter = c.counter;
        view.userMessage = c.message;
        view.failureMessage = c.failure;
        juce::String pending;
        takeViewNotices (n, stored, view, c.current, 1000.0, pending);
        SCOPED_TRACE (c.activity + juce::String (" ") + c.message);
        // The counter is recorded even for an error that is not shown, so a skipped error does not
        // count as new later.
        EXPECT_EQ (n.seenErrorCounter, c.counter);
        EXPECT_EQ (n.errorText.isNotEmpty(), c.taken);
        // Taken at 1000 ms plus 8000 ms gives 9000; a skipped error leaves the deadline at 0.
        EXPECT_EQ (n.errorDeadline, c.taken ? 9000.0 : 0.0);
        if (c.taken)
        {
            EXPECT_EQ (n.errorMode, c.mode);
        }
    }
}

TEST (ErrorText, AnEmptyMessageClearsThePreparedErrorAndTheSameCounterKeepsIt)
{
    StatusNotices n;
    SessionView stored, view;
    view.messageActivity = "braxel";
    view.messageCounter = 3;
    view.userMessage = "Cannot read /tmp/a.wav";
    juce::String pending;
    takeViewNotices (n, stored, view, WorkbenchMode::braxel, 0.0, pending);
    EXPECT_EQ (n.errorText, neutral);

    // The same message again without a new count keeps text and deadline.
    takeViewNotices (n, view, view, WorkbenchMode::play, 5000.0, pending);
    EXPECT_EQ (n.errorText, neutral);
    // Still 0 + 8000 from the first call; a restart at 5000 would have given 13000.
    EXPECT_EQ (n.errorDeadline, 8000.0);

    // Only the text changes and the counter stays at 3, so clearing must not depend on a new
    // count.
    auto cleared = view;
    cleared.userMessage.clear();
    takeViewNotices (n, view, cleared, WorkbenchMode::braxel, 6000.0, pending);
    EXPECT_EQ (n.errorText, "");
}

TEST (ErrorText, FailedSelectionEndsItsPendingSelectionAndStartsItsDeadline)
{
    StatusNotices n;
    SessionView stored, view;
    view.selectFailureCounter = 1;
    view.selectFailureId = "abc";
    // Passed by reference: takeViewNotices empties it when the failed id matches.
    juce::String pending = "abc";
    takeViewNotices (n, stored, view, WorkbenchMode::library, 100.0, pending);
    EXPECT_EQ (pending, "");
    EXPECT_EQ (n.failedSelectionMode, WorkbenchMode::library);
    // A failed selection is shown for 7 s: 100 + 7000.
    EXPECT_EQ (n.failedSelectionDeadline, 7100.0);

    // Another sound's failure leaves the user's choice pending.
    view.selectFailureCounter = 2;
    // The failed id is still "abc", so the pending choice survives, yet the failure itself is new
    // and moves to the current mode.
    pending = "other";
    takeViewNotices (n, stored, view, WorkbenchMode::braxel, 200.0, pending);
    EXPECT_EQ (pending, "other");
    EXPECT_EQ (n.failedSelectionMode, WorkbenchMode::braxel);
}

TEST (ErrorText, ResultsMessageAndExportStartTheirDeadlinesWhenTheyChange)
{
    StatusNotices n;
    SessionView stored, view;
    juce::String pending;
    view.resultsNotice = "Earlier results restored.";
    view.resultsRecoveryPending = true;
    takeViewNotices (n, stored, view, WorkbenchMode::braxel, 0.0, pending);
    EXPECT_EQ (n.messageDeadline, 0.0) << "not while recovery is pending";
    // The notice text is unchanged, so ending the recovery is enough to start its 8 s: 10 + 8000.
    view.resultsRecoveryPending = false;
    takeViewNotices (n, stored, view, WorkbenchMode::braxel, 10.0, pending);
    EXPECT_EQ (n.messageDeadline, 8010.0);

    view.lastExport = "/exports/a.wav";
    takeViewNotices (n, stored, view, WorkbenchMode::library, 20.0, pending);
    EXPECT_EQ (n.exportMode, WorkbenchMode::library);
    // An export notice lasts only 4 s: 20 + 4000.
    EXPECT_EQ (n.exportDeadline, 4020.0);
    takeViewNotices (n, view, view, WorkbenchMode::play, 30.0, pending);
    EXPECT_EQ (n.exportMode, WorkbenchMode::library) << "the same export is not new";
}
