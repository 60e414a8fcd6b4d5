/*
 * Drives the edit cycle through commands and direct calls, then checks what is left in the
 * history, the status line, the project and the mix the engine plays. A recorded edit adds a state
 * to the history, while undo and redo move a cursor over the states and bring the project along.
 * The expected counts build on the single state that adopting a project leaves, so an extra
 * recorded edit inside a test shifts its numbers. Time is the fixture's now, which must be set
 * before the step whose time stamp is checked.
 */
#include "LabEditFixture.h"

#include "lab/ChannelEdits.h"
#include "lab/ClipCommands.h"
#include "lab/ViewSettings.h"
#include "model/TempoEdits.h"

using namespace labtest;
namespace commands = marrowick::lab::commands;

namespace
{
class EditCycleTest : public LabEditFixture
{
protected:
    // Runs before each test body, so a test starts with one state, titled "Edits", and nothing to
    // undo.
    void SetUp() override { adoptStandardProject(); }

    // One recorded edit that leaves its number in the project.
    void edit (int n) { commands::renameProject (cycle, "Edit " + juce::String (n)); }
};
} // namespace

// The adopted project is the first state, so 201 edits make 202 states and two have to go: "Edits"
// and "Edit 1". The cursor stays on the newest state, index 199 of 200.
TEST_F (EditCycleTest, TheHistoryKeepsTheLast200States)
{
    ASSERT_EQ (cycle.history.size(), 1u);
    for (int n = 1; n <= 201; ++n)
        edit (n);
    EXPECT_EQ (cycle.history.size(), 200u);
    EXPECT_EQ (cycle.history.cursorIndex(), 199);

    while (cycle.history.canUndo())
        cycle.undo();
    // The states before the first two edits fell off the front.
    EXPECT_EQ (cycle.project().title, "Edit 2");
    // One undo too many leaves the project as it is and reports that as information, not as a
    // problem.
    cycle.undo();
    EXPECT_EQ (cycle.status.text(), "Nothing to undo.");
    EXPECT_EQ (cycle.status.kind(), StatusKind::information);
    EXPECT_EQ (cycle.project().title, "Edit 2");
}

TEST_F (EditCycleTest, AnEditAfterUndoCutsTheRedoBranch)
{
    edit (1);
    edit (2);
    cycle.undo();
    EXPECT_TRUE (cycle.history.canRedo());
    // The cursor stands on "Edit 1" here, so the new state replaces "Edit 2" and the history reads
    // "Edits", "Edit 1", "Edit 3". That is why the undo below lands on "Edit 1".
    edit (3);
    EXPECT_FALSE (cycle.history.canRedo());
    cycle.redo();
    EXPECT_EQ (cycle.status.text(), "Nothing to redo.");
    EXPECT_EQ (cycle.project().title, "Edit 3");
    cycle.undo();
    EXPECT_EQ (cycle.project().title, "Edit 1");
    EXPECT_EQ (cycle.status.text(), "Undone");
}

// Undo restores the old content under a new number: the title is "Edits" at r and again at r + 2.
// Whoever compares revisions therefore sees an undo as a change, not as a return to something
// already handled.
TEST_F (EditCycleTest, EditUndoAndRedoEachRaiseTheRevision)
{
    const auto r = cycle.project().revision;
    edit (1);
    EXPECT_EQ (cycle.project().revision, r + 1);
    cycle.undo();
    EXPECT_EQ (cycle.project().revision, r + 2);
    EXPECT_EQ (cycle.project().title, "Edits");
    cycle.redo();
    EXPECT_EQ (cycle.project().revision, r + 3);
    EXPECT_EQ (cycle.status.text(), "Redone");
    EXPECT_EQ (cycle.history.highestRevision(), r + 3);
    // The mix the engine plays follows every step.
    EXPECT_EQ (cycle.playingMix()->revision, cycle.project().revision);
}

// A call with false as its last argument is a step of the drag and changes project and mix without
// recording. The call with true ends the drag and records it.
TEST_F (EditCycleTest, ALiveFaderDragIsOneUndoStep)
{
    const auto trackId = cycle.project().tracks[0].trackId;
    edit (1);
    const auto entries = cycle.history.size();
    const auto before = cycle.project().tracks[0].gainDb;
    // Kept only to compare addresses and never dereferenced, since the mix it points to may be
    // gone after the next step.
    const MixSnapshot* lastMix = cycle.playingMix().get();
    for (int step = 1; step <= 50; ++step)
    {
        commands::setChannelGain (cycle, trackId, -0.5 * step, false);
        // Each step reaches the engine at once.
        EXPECT_NE (cycle.playingMix().get(), lastMix) << step;
        lastMix = cycle.playingMix().get();
        EXPECT_FLOAT_EQ (cycle.playingMix()->clips.at (0).gainLeft, gainFromDb (-0.5 * step)) << step;
    }
    EXPECT_EQ (cycle.history.size(), entries);
    // The steps end at -25.0 dB, so -25.5 shows that the final call sets its own value as well as
    // recording.
    commands::setChannelGain (cycle, trackId, -25.5, true);
    EXPECT_EQ (cycle.history.size(), entries + 1);
    EXPECT_DOUBLE_EQ (cycle.project().tracks[0].gainDb, -25.5);

    // Undo has to return to the gain from before the drag, not to the last live step of -25.0 dB.
    // "Edit 1" still being the title shows that just one state was undone.
    cycle.undo();
    EXPECT_DOUBLE_EQ (cycle.project().tracks[0].gainDb, before);
    EXPECT_EQ (cycle.project().title, "Edit 1");
}

TEST_F (EditCycleTest, AValueReportedOnlyAsFinalIsStillOneUndoStep)
{
    const auto trackId = cycle.project().tracks[1].trackId;
    commands::setChannelGain (cycle, trackId, 6.0, true);  // a typed gain: no step before it
    // The adopted state plus this one: a final call needs no live step before it to be recorded.
    EXPECT_EQ (cycle.history.size(), 2u);
    cycle.undo();
    EXPECT_DOUBLE_EQ (cycle.project().tracks[1].gainDb, 0.0);
}

TEST_F (EditCycleTest, ARefusedEditRecordsNothing)
{
    edit (1);
    const auto entries = cycle.history.size();
    // The whole project is compared as text, so a refusal that had already changed one of the
    // written fields would show up here.
    const auto text = projectText (cycle.project());
    const auto refused = commands::setFades (cycle, a, 20000, 20000);  // longer than the clip together
    EXPECT_TRUE (refused.failed());
    EXPECT_EQ (cycle.status.text(), "Fades cannot be longer than the clip.");
    EXPECT_TRUE (cycle.status.isProblem());
    EXPECT_EQ (cycle.history.size(), entries);
    EXPECT_EQ (projectText (cycle.project()), text);
}

// Selection and scroll position come back with the undone state, while the loop, ruler and grid
// settings stay as they are at the moment of the undo.
TEST_F (EditCycleTest, UndoKeepsTheMomentsViewSettingsAndRestoresTheRest)
{
    commands::setSelection (cycle, { a });
    cycle.project().uiState.leftFrame = 100;
    cycle.project().uiState.scrollTopTrackId = cycle.project().tracks[0].trackId;
    setViewSetting (cycle.project(), "gridResolution", "1/8");
    edit (1);

    commands::setSelection (cycle, { b, c });
    cycle.project().uiState.leftFrame = 500;
    cycle.project().uiState.scrollTopTrackId = cycle.project().tracks[1].trackId;
    // Records the second selection and scroll position. The undo below then has to bring back the
    // values stored with "Edit 1": clip a, frame 100 and the first track.
    edit (2);

    // Changed without a commit, as the loop switch and the ruler are.
    ASSERT_TRUE (setLoopRange (cycle.project(), RenderRange { 0, 48000 }).wasOk());
    setLoopEnabled (cycle.project(), true);
    setViewSetting (cycle.project(), "rulerMode", "bars");
    removeViewSetting (cycle.project(), "gridResolution");

    cycle.undo();
    EXPECT_EQ (cycle.project().uiState.selectedClipIds, (std::vector<juce::String> { a }));
    EXPECT_EQ (cycle.project().uiState.leftFrame, 100);
    EXPECT_EQ (cycle.project().uiState.scrollTopTrackId, cycle.project().tracks[0].trackId);
    EXPECT_EQ (viewSetting (cycle.project(), "loopEnabled").value_or (false), juce::var (true));
    // The fallback "time" differs from the expected "bars", so a lost setting cannot pass for a
    // kept one.
    EXPECT_EQ (viewSettingText (cycle.project(), "rulerMode", "time"), "bars");
    // A removed setting counts as the moment's state too: "1/8" is still in the entry for "Edit
    // 1", yet undo must not bring it back.
    EXPECT_FALSE (viewSetting (cycle.project(), "gridResolution").has_value());
    // The history entry itself is untouched by the undo.
    EXPECT_EQ (viewSettingText (cycle.history.entry (1), "gridResolution", {}), "1/8");
}

TEST_F (EditCycleTest, RecordedChangesSetTheAutosaveDeadlineAndTheUnsavedFlag)
{
    EXPECT_FALSE (cycle.history.hasUnsavedChanges());
    EXPECT_EQ (cycle.history.autosaveDeadline(), 0.0);
    now = 5000.0;
    edit (1);
    EXPECT_TRUE (cycle.history.hasUnsavedChanges());
    // The deadline lies 1500 after the time of the change: 5000 gives 6500, and the undo at 9000
    // gives 10500.
    EXPECT_EQ (cycle.history.autosaveDeadline(), 6500.0);
    cycle.history.markSaved();
    now = 9000.0;
    // Undo after a save makes the project differ from what was saved, so it raises the flag just
    // as an edit does.
    cycle.undo();
    EXPECT_TRUE (cycle.history.hasUnsavedChanges());
    EXPECT_EQ (cycle.history.autosaveDeadline(), 10500.0);

    // A live step changes neither.
    cycle.history.markSaved();
    commands::setChannelGain (cycle, masterChannelId, -3.0, false);
    EXPECT_FALSE (cycle.history.hasUnsavedChanges());
}

TEST_F (EditCycleTest, TheStatusTimeMovesOnlyWhenTheTextOrKindChanges)
{
    now = 100.0;
    cycle.setStatus ("Saved.", StatusKind::information);
    now = 200.0;
    cycle.setStatus ("Saved.", StatusKind::information);
    // Repeating the same text and kind at 200 keeps the time at 100. The next call changes the
    // kind alone, and that is enough to move it.
    EXPECT_EQ (cycle.status.changedAt(), 100.0);
    cycle.setStatus ("Saved.", StatusKind::error);
    EXPECT_EQ (cycle.status.changedAt(), 200.0);
    now = 300.0;
    cycle.setStatus ("Other.", StatusKind::error);
    EXPECT_EQ (cycle.status.changedAt(), 300.0);
}

TEST_F (EditCycleTest, AdoptingAProjectStartsAFreshHistoryAndGeneration)
{
    edit (1);
    const auto generation = cycle.generation();
    // The "Edit 1" state must not be reachable from the new project, so the history shrinks to one
    // state instead of growing to three. The generation goes up by one, which tells the two
    // projects apart.
    cycle.adoptProject (newProject ("Other", 44100), {}, {});
    EXPECT_EQ (cycle.generation(), generation + 1);
    EXPECT_EQ (cycle.history.size(), 1u);
    EXPECT_FALSE (cycle.history.canUndo());
    EXPECT_FALSE (cycle.history.hasUnsavedChanges());
    EXPECT_EQ (cycle.playingMix()->sampleRate, 44100);
}
