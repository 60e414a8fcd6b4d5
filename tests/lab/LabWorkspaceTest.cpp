#include "SyntheticMouse.h"
#include "LabHookCheck.h"
#include "WorkspaceFixture.h"

#include "lab/TimelineGesture.h"
#include "model/ProjectQueries.h"
#include "model/RecoveryJournal.h"
#include "support/SilentAudioDevice.h"

using namespace labtest;
using Button = LabWorkspace::Button;
using Box = LabWorkspace::Box;
using Slider = LabWorkspace::Slider;

namespace
{
juce::StringArray itemTexts (juce::ComboBox& box)
{
    juce::StringArray texts;
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add (box.getItemText (i));
    return texts;
}

juce::KeyPress key (int code, juce::ModifierKeys mods = {})
{
    return juce::KeyPress (code, mods, 0);
}

} // namespace

TEST_F (WorkspaceFixture, AFreshPageStartsUntitledInEditWithItsControlsAsDesigned)
{
    auto& w = makeWorkspace();
    EXPECT_EQ (w.editCycle().project().title, "Untitled");
    EXPECT_EQ (w.editCycle().project().projectSampleRate, 44100);
    EXPECT_TRUE (status().isEmpty());
    EXPECT_EQ (w.getTitle(), "LAB");
    EXPECT_FALSE (w.getWantsKeyboardFocus());

    for (auto b : { Button::edit, Button::select, Button::clipTab, Button::grid })
        EXPECT_TRUE (w.button (b).getToggleState()) << w.button (b).getButtonText();
    EXPECT_FALSE (w.button (Button::mix).getToggleState());
    EXPECT_FALSE (w.button (Button::processMode).isEnabled());
    EXPECT_FALSE (w.button (Button::analyzeTab).isEnabled());
    EXPECT_TRUE (w.timeline().isVisible());
    EXPECT_FALSE (w.mixer().isVisible());
    EXPECT_FALSE (w.sourcePanel().isVisible());
    EXPECT_EQ (w.button (Button::stop).getComponentID(), "dark:stop");
    EXPECT_EQ (w.button (Button::exportButton).getComponentID(), "primary");

    // The fade boxes offer 56 and 320 ms, not 50 and 300; the tempo box starts with "Not set".
    const auto fades = itemTexts (w.box (Box::fadeIn));
    EXPECT_EQ (fades.joinIntoString (","), "0 ms,5 ms,10 ms,25 ms,56 ms,100 ms,250 ms,320 ms,500 ms,1000 ms");
    EXPECT_EQ (w.box (Box::fadeOut).getItemId (4), 57);
    EXPECT_EQ (itemTexts (w.box (Box::tempo))[0], "Not set");
    EXPECT_EQ (w.box (Box::tempo).getItemId (8), 121);
    EXPECT_EQ (itemTexts (w.box (Box::signature)).joinIntoString (","), "4/4,3/4,2/4,5/4,6/8,7/8,12/8");

    // At the design size every child sits at its design rectangle.
    EXPECT_EQ (w.button (Button::edit).getBounds(), juce::Rectangle<int> (208, 184, 84, 44));
    EXPECT_EQ (w.timeline().getBounds(), juce::Rectangle<int> (78, 262, 1764, 428));
    EXPECT_EQ (w.seekBar().getBounds(), juce::Rectangle<int> (840, 752, 420, 30));
    EXPECT_EQ (w.addButton().getBounds(), juce::Rectangle<int> (90, 694, 170, 32));
}

TEST_F (WorkspaceFixture, TheLastProjectIsReopenedOrItsLossReported)
{
    // A remembered folder that holds no project: a new project and the notice.
    ASSERT_TRUE (labRootFolder.getChildFile ("lab-state.json")
                     .replaceWithText ("{\"schema\":\"marrowick.lab_state.v1\",\"lastProject\":\"" + (dir / "gone.kestrap").getFullPathName() + "\"}"));
    makeWorkspace();
    EXPECT_EQ (workspace->editCycle().project().title, "Untitled");
    EXPECT_EQ (status(), "Last LAB project is unavailable or its connection is damaged. Locate the original project; nothing was replaced.");
    EXPECT_TRUE (workspace->editCycle().status.isProblem());
    destroyWorkspace();

    // Opening a package remembers it; the next page opens it again, its media verified.
    const auto package = savePackage ("Again", { "Drums", "Bass" });
    makeWorkspace();
    openAndSettle (package);
    EXPECT_EQ (workspace->editCycle().project().title, "Again");
    destroyWorkspace();
    makeWorkspace();
    EXPECT_EQ (workspace->editCycle().project().title, "Again");
    EXPECT_EQ (workspace->editCycle().projectFolder(), package);
    EXPECT_EQ (status(), "Opened Again.kestrap  /  revision " + juce::String (workspace->editCycle().project().revision) + "  /  all media verified");
    EXPECT_EQ (workspace->editCycle().media.size(), 2u);
    EXPECT_EQ (workspace->timeline().view.project, &workspace->editCycle().project());
}

TEST_F (WorkspaceFixture, OpeningReportsMissingAndChangedMediaAndKeepsADamagedProjectFile)
{
    Project saved;
    const auto package = savePackage ("Worn", { "One", "Two" }, &saved);
    ASSERT_TRUE (package.getChildFile (saved.assets[0].path).appendText ("x"));
    ASSERT_TRUE (package.getChildFile (saved.assets[1].path).deleteFile());
    auto& w = makeWorkspace();
    openAndSettle (package);

    // Each medium is reported as it is checked (the changed one first); the clips keep their place.
    EXPECT_EQ (status(), "Missing media: " + saved.assets[1].sourceName + ". Its clips keep their place and are not played or bounced.");
    EXPECT_TRUE (w.editCycle().status.isProblem());
    const auto* media = w.timeline().media;
    ASSERT_NE (media, nullptr);
    EXPECT_EQ (media->mediaState (saved.assets[0].sha256), TimelineMediaState::changed);
    EXPECT_EQ (media->mediaState (saved.assets[1].sha256), TimelineMediaState::missing);
    EXPECT_EQ (w.editCycle().project().tracks[0].clips.size(), 1u);
    EXPECT_EQ (w.editCycle().playingMix()->missingClipIds.size(), 2u);
    // Render and Export wait until the media are located or removed.
    EXPECT_FALSE (w.button (Button::renderNew).isEnabled());

    // A damaged project file stays as it is, the reader's sentence is shown, the project stays.
    auto damaged = packageFolder ("Broken");
    const juce::String garbage ("{ \"schema\": \"marrowick.lab_project.v1\", ");
    ASSERT_TRUE (damaged.getChildFile ("project.json").replaceWithText (garbage));
    openAndSettle (damaged);
    EXPECT_TRUE (w.editCycle().status.isProblem());
    EXPECT_FALSE (status().startsWith ("Missing media")) << status();
    EXPECT_EQ (damaged.getChildFile ("project.json").loadFileAsString(), garbage);
    EXPECT_EQ (w.editCycle().project().title, "Worn");
}

TEST_F (WorkspaceFixture, OnlyTheLatestOpenIsAppliedAndAReplacedProjectsResultsAreDropped)
{
    const auto first = savePackage ("First", { "A", "B", "C" });
    const auto second = savePackage ("Second", { "D" });
    auto& w = makeWorkspace();

    // Two opens in a row: the first is never adopted.
    w.openProject (first);
    w.openProject (second);
    settle();
    EXPECT_EQ (w.editCycle().project().title, "Second");
    EXPECT_EQ (w.editCycle().media.size(), 1u);
    EXPECT_TRUE (status().startsWith ("Opened Second.kestrap")) << status();
    EXPECT_TRUE (labRootFolder.getChildFile ("lab-state.json").loadFileAsString().contains ("Second.kestrap"));

    // The first adopted, and replaced before its media results are handled: they are dropped. The
    // gate queued behind the read holds the media checks the adoption queues, so the adopted
    // project (which stays until the reset) is seen with none of its checks done.
    w.openProject (first);
    JobGate gate (w);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return w.editCycle().project().title == "First"; }, std::chrono::seconds (10)));
    ASSERT_TRUE (status().startsWith ("Opened First.kestrap")) << status();
    ASSERT_TRUE (status().endsWith ("checking media...")) << status();
    // Once the read's job has ended, the gate and the three checks are left, and stay.
    ASSERT_TRUE (waitForJobsWithoutMessages (4));
    EXPECT_EQ (w.pendingJobs(), 4u);
    const auto generation = w.editCycle().generation();
    w.resetToNewProject ("Fresh");
    EXPECT_GT (w.editCycle().generation(), generation);
    gate.release();
    settle();
    EXPECT_EQ (w.editCycle().project().title, "Fresh");
    EXPECT_TRUE (w.editCycle().media.empty());
    EXPECT_TRUE (w.opening().mediaStatus().empty()) << "the checks came back and were dropped";
    EXPECT_TRUE (status().isEmpty()) << status();
}

TEST_F (WorkspaceFixture, ATimelineGestureIsOneUndoStepThroughThePage)
{
    Project saved;
    const auto package = savePackage ("Moves", { "Drums", "Bass" }, &saved);
    auto& w = makeWorkspace();
    openAndSettle (package);
    auto& t = w.timeline();
    auto& cycle = w.editCycle();
    ASSERT_EQ (cycle.history.size(), 1u);
    const auto clipId = saved.tracks[0].clips[0].clipId;

    // Drag the first clip's body half a second to the right.
    const auto start = t.view.frameToX (0);
    const auto laneMiddle = t.view.laneTop (0) + t.view.laneHeight() * 0.5f;
    const auto from = juce::Point<float> (start + 30.0f, laneMiddle);
    ASSERT_EQ (t.view.hitTest (from).kind, hitClipBody);
    const auto pixelsPerHalfSecond = (float) (t.view.pixelsPerSecond * 0.5);
    qvtest::timeline::SyntheticMouse (t).stroke (from, from.translated (pixelsPerHalfSecond, 0.0f));

    const auto* moved = findClip (cycle.project(), clipId);
    ASSERT_NE (moved, nullptr);
    EXPECT_NEAR ((double) moved->timelineStartFrame, 24000.0, 48000.0 * 2.0 / t.view.pixelsPerSecond);
    EXPECT_EQ (cycle.history.size(), 2u);
    EXPECT_TRUE (w.button (Button::undo).isEnabled());
    EXPECT_EQ (cycle.project().uiState.selectedClipIds, std::vector<juce::String> { clipId });
    EXPECT_EQ (t.selectedTrackId, saved.tracks[0].trackId);

    // UNDO puts it back; Ctrl+Shift+Z through the page's keys brings the move again.
    w.button (Button::undo).onClick();
    EXPECT_EQ (findClip (cycle.project(), clipId)->timelineStartFrame, 0);
    EXPECT_TRUE (w.keyPressed (key ('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier)));
    EXPECT_EQ (findClip (cycle.project(), clipId)->timelineStartFrame, moved->timelineStartFrame);
}

TEST_F (WorkspaceFixture, KeysReachTheirCommandsThroughThePage)
{
    const auto package = savePackage ("Keys", { "Drums", "Bass" });
    ASSERT_TRUE (qvtest::openSilentOutput (devices));  // Space plays only on a device
    auto& w = makeWorkspace();
    openAndSettle (package);
    auto& cycle = w.editCycle();
    const auto ctrl = juce::ModifierKeys::ctrlModifier, shift = juce::ModifierKeys::shiftModifier;

    // Escape with nothing to close or cancel is not used; with the ADD SOUND panel open it closes it.
    EXPECT_FALSE (w.keyPressed (key (juce::KeyPress::escapeKey)));
    w.addButton().onClick();
    EXPECT_TRUE (w.sourcePanel().isVisible());
    EXPECT_TRUE (w.keyPressed (key (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (w.sourcePanel().isVisible());

    // Ctrl+A selects every clip; Shift+S does not split, S does.
    EXPECT_TRUE (w.keyPressed (key ('a', ctrl)));
    EXPECT_EQ (cycle.project().uiState.selectedClipIds.size(), 2u);
    w.transport().seekTo (18000);
    EXPECT_FALSE (w.keyPressed (key ('S', shift)));
    EXPECT_EQ (cycle.project().tracks[0].clips.size(), 1u);
    EXPECT_TRUE (w.keyPressed (key ('s')));
    EXPECT_EQ (cycle.project().tracks[0].clips.size(), 2u);
    EXPECT_EQ (cycle.project().tracks[1].clips.size(), 2u);

    // Shift+Space plays, Ctrl+Space is not the page's, Space pauses.
    EXPECT_TRUE (w.keyPressed (key (juce::KeyPress::spaceKey, shift)));
    EXPECT_TRUE (w.editCycle().engine.isPlaying());
    EXPECT_FALSE (w.keyPressed (key (juce::KeyPress::spaceKey, ctrl)));
    EXPECT_TRUE (w.keyPressed (key (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (w.editCycle().engine.isPlaying());

    // F3 shows the mixer in place of the timeline; I with MIX shows no inspector.
    EXPECT_TRUE (w.keyPressed (key (juce::KeyPress::F3Key)));
    EXPECT_EQ (w.viewMode(), LabViewMode::mix);
    EXPECT_TRUE (w.mixer().isVisible());
    EXPECT_FALSE (w.timeline().isVisible());
    EXPECT_TRUE (w.keyPressed (key ('i')));
    EXPECT_TRUE (w.isInspectorOn());
    EXPECT_FALSE (w.inspectorPanel().isVisible());
    EXPECT_TRUE (w.keyPressed (key (juce::KeyPress::F3Key)));
    EXPECT_TRUE (w.inspectorPanel().isVisible());
    EXPECT_EQ (w.timeline().getBounds(), juce::Rectangle<int> (418, 262, 1424, 428));

    // P loops the selection, L switches the loop off again; ";" is not handled.
    EXPECT_TRUE (w.keyPressed (key ('a', ctrl)));
    EXPECT_TRUE (w.keyPressed (key ('p')));
    EXPECT_TRUE (loopEnabled (cycle.project()));
    EXPECT_TRUE (w.button (Button::loop).getToggleState());
    EXPECT_TRUE (w.keyPressed (key ('l')));
    EXPECT_FALSE (loopEnabled (cycle.project()));
    EXPECT_FALSE (w.keyPressed (key (';')));

    // Delete removes the selection; Ctrl+Z brings it back.
    EXPECT_TRUE (w.keyPressed (key (juce::KeyPress::deleteKey)));
    EXPECT_EQ (cycle.project().tracks[0].clips.size(), 0u);
    EXPECT_TRUE (w.keyPressed (key ('z', ctrl)));
    EXPECT_EQ (cycle.project().tracks[0].clips.size(), 2u);
}

TEST_F (WorkspaceFixture, ALiveFaderDragIsOneUndoStepAndTheBoxesAndSlidersEditTheSelection)
{
    Project saved;
    const auto package = savePackage ("Faders", { "Drums" }, &saved);
    auto& w = makeWorkspace();
    openAndSettle (package);
    auto& cycle = w.editCycle();
    const auto trackId = saved.tracks[0].trackId;
    const auto revision = cycle.project().revision;

    for (int step = 1; step <= 50; ++step)
        w.channelActions().setGain (trackId, -0.2 * step, false);
    w.channelActions().setGain (trackId, 60.0, true);
    EXPECT_EQ (findTrack (cycle.project(), trackId)->gainDb, 48.0);
    EXPECT_EQ (cycle.history.size(), 2u);
    w.channelActions().setGain ("MASTER", -200.0, true);
    EXPECT_EQ (cycle.project().masterGainDb, -120.0);
    cycle.undo();
    cycle.undo();
    EXPECT_EQ (findTrack (cycle.project(), trackId)->gainDb, 0.0);
    EXPECT_GT (cycle.project().revision, revision);
    EXPECT_EQ (w.channelActions().getMeterState ("MASTER"), w.mixer().meterState ("MASTER"));
    EXPECT_EQ (w.channelActions().getMeterState ("nobody"), nullptr);

    // With the clip selected, the fade box takes typed milliseconds not in its list.
    commands::selectClip (cycle, saved.tracks[0].clips[0].clipId);
    EXPECT_TRUE (w.box (Box::fadeIn).isEnabled());
    w.box (Box::fadeIn).setText ("150", juce::sendNotificationSync);
    EXPECT_EQ (findClip (cycle.project(), saved.tracks[0].clips[0].clipId)->fadeInFrames, 7200);
    EXPECT_EQ (w.box (Box::fadeIn).getText(), "150 ms");
    w.box (Box::fadeOut).setText ("99999999999999999999", juce::sendNotificationSync);
    EXPECT_EQ (status(), "Fades cannot be longer than the clip.");
    EXPECT_EQ (findClip (cycle.project(), saved.tracks[0].clips[0].clipId)->fadeOutFrames, 0);

    // The speaker slider sets only the monitor level; the project does not change.
    const auto before = projectText (cycle.project());
    w.slider (LabWorkspace::Slider::speaker).setValue (0.3, juce::sendNotificationSync);
    EXPECT_EQ (projectText (cycle.project()), before);
}

TEST_F (WorkspaceFixture, ThePageGoesWhileItsJobsRunAndLateResultsFindNothing)
{
    const auto package = savePackage ("Leaving", { "A", "B", "C", "D" });
    auto& w = makeWorkspace();
    w.openProject (package);
    // A gate behind the read holds the media checks the adoption queues, so the adopted project is
    // seen still checking; a second gate behind the checks is a job still there when the page
    // goes.
    JobGate beforeChecks (w);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return w.editCycle().project().title == "Leaving"; }, std::chrono::seconds (10)));
    ASSERT_TRUE (status().endsWith ("checking media...")) << status();
    JobGate afterChecks (w);
    // Once the read's job has ended, the two gates and the four checks are left.
    ASSERT_TRUE (waitForJobsWithoutMessages (6));
    EXPECT_EQ (w.pendingJobs(), 6u);
    // The checks run and post their results, which the message loop does not handle yet.
    beforeChecks.release();
    ASSERT_TRUE (waitForJobsWithoutMessages (1));
    ASSERT_TRUE (status().endsWith ("checking media...")) << status();
    destroyWorkspace();
    // Whatever the job thread posted before it stopped now runs against nothing.
    qvtest::pumpMessagesFor (std::chrono::milliseconds (100));
    SUCCEED();
}

TEST_F (WorkspaceFixture, TheTimerWritesTheRecoveryJournalAndTheNextPageOffersIt)
{
    Project saved;
    const auto package = savePackage ("Journal", { "Drums" }, &saved);
    makeWorkspace();
    openAndSettle (package);
    const auto trackId = saved.tracks[0].trackId;
    workspace->channelActions().setGain (trackId, -9.0, true);
    workspace->timerCallback();
    settle();
    EXPECT_TRUE (scanRecoveryJournals (labRootFolder).empty());  // not before the deadline
    now += 1600.0;
    workspace->timerCallback();
    settle();  // written on the job thread
    ASSERT_EQ (scanRecoveryJournals (labRootFolder).size(), 1u);
    destroyWorkspace();

    // The next page reopens the saved project, then asks whether to restore the edit.
    makeWorkspace();
    ASSERT_EQ (alerts.requests.size(), 1u);
    EXPECT_EQ (alerts.requests[0].title, "Restore unsaved LAB changes?");
    EXPECT_EQ (findTrack (workspace->editCycle().project(), trackId)->gainDb, 0.0);
    alerts.answers[0] (1);
    settle();
    EXPECT_EQ (findTrack (workspace->editCycle().project(), trackId)->gainDb, -9.0);
    EXPECT_TRUE (workspace->editCycle().history.hasUnsavedChanges());
    EXPECT_EQ (workspace->editCycle().media.size(), 1u);  // its media verified again
    EXPECT_EQ (workspace->editCycle().projectFolder(), package);
}

// Discard deletes the journal on the job thread and says so when it is gone; closing the page right
// after Discard, while the job thread is still busy, still deletes it.
TEST_F (WorkspaceFixture, DiscardingTheRecoveredEditsDeletesTheJournalOnTheJobThread)
{
    Project saved;
    const auto package = savePackage ("Discarded", { "Drums" }, &saved);
    const auto journalEdits = [&] {
        makeWorkspace();
        openAndSettle (package);
        workspace->channelActions().setGain (saved.tracks[0].trackId, -9.0, true);
        destroyWorkspace();  // its edits go into the journal
        ASSERT_EQ (scanRecoveryJournals (labRootFolder).size(), 1u);
    };

    journalEdits();
    auto& w = makeWorkspace();
    ASSERT_EQ (alerts.requests.size(), 1u);
    {
        JobGate gate (w);
        ASSERT_TRUE (gate.holding());
        alerts.answers[0] (2);
        EXPECT_EQ (scanRecoveryJournals (labRootFolder).size(), 1u) << "nothing deleted on the message thread";
        EXPECT_NE (status(), "Unsaved changes discarded. The saved project is unchanged.");
    }
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return status() == "Unsaved changes discarded. The saved project is unchanged."; },
                                            std::chrono::seconds (20)));
    EXPECT_TRUE (scanRecoveryJournals (labRootFolder).empty());
    EXPECT_FALSE (workspace->editCycle().status.isProblem());
    destroyWorkspace();

    journalEdits();
    alerts = {};
    auto& again = makeWorkspace();
    ASSERT_EQ (alerts.requests.size(), 1u);
    JobGate gate (again);
    ASSERT_TRUE (gate.holding());
    alerts.answers[0] (2);
    destroyWorkspace();
    EXPECT_TRUE (scanRecoveryJournals (labRootFolder).empty());
}

TEST_F (WorkspaceFixture, CtrlSSavesOnTheJobThreadIntoTheProjectsPackage)
{
    // A new project gets its package in the LAB root on its first save.
    auto& w = makeWorkspace();
    w.channelActions().setGain ("MASTER", -3.0, true);
    ASSERT_TRUE (w.editCycle().history.hasUnsavedChanges());
    EXPECT_TRUE (w.keyPressed (key ('s', juce::ModifierKeys::ctrlModifier)));
    EXPECT_EQ (status(), "Saving...");
    settle();
    EXPECT_EQ (status(), "Project saved.");
    EXPECT_FALSE (w.editCycle().history.hasUnsavedChanges());
    const auto package = w.editCycle().projectFolder();
    ASSERT_TRUE (package.isAChildOf (labRootFolder));
    auto reread = openPackage (package);
    ASSERT_TRUE (reread.wasOk()) << reread.getErrorMessage();
    EXPECT_EQ (reread.value().masterGainDb, -3.0);
    EXPECT_TRUE (labRootFolder.getChildFile ("lab-state.json").loadFileAsString().contains (package.getFileName()));

    // An edit made while the save runs stays unsaved.
    w.channelActions().setGain ("MASTER", -4.0, true);
    w.saveProject();
    w.channelActions().setGain ("MASTER", -5.0, true);
    settle();
    EXPECT_EQ (status(), "Project saved.");
    EXPECT_TRUE (w.editCycle().history.hasUnsavedChanges());
    EXPECT_EQ (openPackage (package).value().masterGainDb, -4.0);
}

TEST_F (WorkspaceFixture, ClosingThePageRightAfterCtrlSStillSavesBehindNoMediaCheck)
{
    // The save is asked for as soon as the project is adopted, while its media checks are mostly
    // still queued, and the page closes at once: the save runs first and is finished before the
    // job thread stops.
    const auto package = savePackage ("Closing", { "A", "B", "C", "D", "E", "F", "G", "H" });
    auto& w = makeWorkspace();
    w.openProject (package);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return status().startsWith ("Opened Closing.kestrap"); }, std::chrono::seconds (10)));
    w.channelActions().setGain ("MASTER", -6.0, true);
    w.saveProject();
    EXPECT_EQ (status(), "Saving...");
    destroyWorkspace();
    EXPECT_EQ (openPackage (package).value().masterGainDb, -6.0);
    EXPECT_TRUE (scanRecoveryJournals (labRootFolder).empty());  // the save holds every edit
    qvtest::pumpMessagesFor (std::chrono::milliseconds (50));    // its completion finds no page
}

TEST_F (WorkspaceFixture, ClosingThePageWithEditsNotYetJournalledWritesTheJournal)
{
    Project saved;
    const auto package = savePackage ("Unjournalled", { "Drums" }, &saved);
    makeWorkspace();
    openAndSettle (package);
    workspace->channelActions().setGain (saved.tracks[0].trackId, -12.0, true);
    destroyWorkspace();  // long before the journal's deadline

    const auto entries = scanRecoveryJournals (labRootFolder);
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_EQ (findTrack (entries[0].project, saved.tracks[0].trackId)->gainDb, -12.0);
    EXPECT_EQ (entries[0].packageFolder, package);
}

TEST_F (WorkspaceFixture, ASaveWhoseLabStateCannotBeWrittenSaysSo)
{
    Project saved;
    const auto package = savePackage ("Forgotten", { "Drums" }, &saved);
    auto& w = makeWorkspace();
    openAndSettle (package);
    // A folder where "lab-state.json" should be: the file cannot replace it.
    const auto state = labRootFolder.getChildFile ("lab-state.json");
    ASSERT_TRUE (state.deleteFile());
    ASSERT_TRUE (state.createDirectory());
    w.channelActions().setGain ("MASTER", -2.0, true);
    w.saveProject();
    settle();
    EXPECT_EQ (status(), "Could not remember the last project. Saved project remains in its folder.");
    EXPECT_TRUE (w.editCycle().status.isProblem());
    EXPECT_FALSE (w.editCycle().history.hasUnsavedChanges());  // the project itself is saved
    EXPECT_EQ (openPackage (package).value().masterGainDb, -2.0);
}

TEST_F (WorkspaceFixture, TheHandOffCallbacksTheHostFillsAreTheOnesThePageUses)
{
    const auto package = savePackage ("HandOff", { "Drums" });
    ASSERT_TRUE (qvtest::openSilentOutput (devices));  // Play plays only on a device
    auto& w = makeWorkspace();
    openAndSettle (package);
    bool previewPlaying = true;
    int stops = 0;
    w.handOff.onIsPreviewPlaying = [&] { return previewPlaying; };
    w.handOff.onStopPreview = [&] {
        ++stops;
        previewPlaying = false;
    };

    // Play stops the shared preview first; pausing leaves it alone.
    w.button (Button::play).onClick();
    EXPECT_EQ (stops, 1);
    EXPECT_TRUE (w.editCycle().engine.isPlaying());
    previewPlaying = true;
    w.button (Button::play).onClick();
    EXPECT_EQ (stops, 1);

    // With nothing filled in, nothing is called and nothing breaks.
    w.handOff = {};
    w.button (Button::play).onClick();
    EXPECT_TRUE (w.editCycle().engine.isPlaying());
    w.button (Button::play).onClick();
}

// A hook left empty is skipped without a word, so a view that misses a change would go unnoticed:
// once built, the page and its controller have bound every hook their parts call.
TEST_F (WorkspaceFixture, ThePageAndItsControllerBindEveryHookTheirPartsCall)
{
    const auto unbound = labtest::unboundLabHooks (makeWorkspace());
    EXPECT_TRUE (unbound.isEmpty()) << unbound.joinIntoString (", ");
}

// Controls of parts that are not built do not look usable: they are disabled and say why, their
// keys say it in the status line. The PITCH / TIME panel, saved as the shown tab, comes back with
// the project.
TEST_F (WorkspaceFixture, TheSavedTabComesBackAndTheKeyOfAnUnbuiltWindowSaysSo)
{
    Project saved;
    const auto package = savePackage ("Pending", { "Drums" }, &saved);
    saved.uiState.shelfTab = lowerTabName (LowerTab::pitchTime);
    ASSERT_TRUE (saveToPackage (saved, package).wasOk());
    auto& w = makeWorkspace();
    openAndSettle (package);
    ASSERT_EQ (w.editCycle().project().tracks.size(), 1u) << status();

    EXPECT_EQ (w.lowerTab(), LowerTab::pitchTime) << "the saved PITCH / TIME tab comes back";
    EXPECT_FALSE (w.box (Box::fadeIn).isVisible());
    EXPECT_TRUE (w.slider (Slider::pitch).isVisible());
    w.setLowerTab (LowerTab::clip);
    EXPECT_EQ (w.lowerTab(), LowerTab::clip);
    EXPECT_FALSE (w.slider (Slider::pitch).isVisible());
    EXPECT_TRUE (w.box (Box::fadeIn).isVisible());
    EXPECT_EQ (w.editCycle().project().uiState.shelfTab, lowerTabName (LowerTab::clip));
    // E and the track header's "+ FX" open the Channel Settings window: see the display tests.
}

// On a device manager with no device open the page says it cannot monitor instead of showing
// "Pause" over a playhead that stands still.
TEST_F (WorkspaceFixture, WithoutAnOutputDeviceThePageSaysItCannotMonitor)
{
    const auto package = savePackage ("Silent", { "Drums" });
    ASSERT_EQ (devices.getCurrentAudioDevice(), nullptr);
    auto& w = makeWorkspace();
    openAndSettle (package);
    const juce::String sentence ("No audio output device: LAB edits, saves and bounces, but cannot monitor.");
    EXPECT_EQ (w.button (Button::play).getTooltip(), sentence);
    EXPECT_TRUE (w.button (Button::play).isEnabled());

    for (auto press : { std::function<void()> ([&] { w.button (Button::play).onClick(); }),
                        std::function<void()> ([&] { EXPECT_TRUE (w.keyPressed (key (juce::KeyPress::spaceKey))); }) })
    {
        w.editCycle().setStatus ({}, StatusKind::information);
        press();
        w.timerCallback();
        EXPECT_FALSE (w.editCycle().engine.isPlaying());
        EXPECT_EQ (w.button (Button::play).getButtonText(), "Play");
        EXPECT_EQ (status(), sentence);
        EXPECT_TRUE (w.editCycle().status.isProblem());
    }
}
