#include "WorkspaceFixture.h"

#include "lab/ChannelEdits.h"
#include "lab/ControlState.h"
#include "model/ProjectPackage.h"
#include "model/RecoveryJournal.h"

using namespace labtest;

// The LAB page's project commands on the real page and controller: the PROJECT menu's results,
// the open chooser's answer, the confirmation before unsaved edits go, the rename and pan dialogs
// and the waits and synchronous open of the verification runs. The chooser, the dialogs and the
// folder reveal are answered by the test.
namespace
{
class ProjectCommandsTest : public WorkspaceFixture
{
protected:
    LabWorkspace& page() { return workspace != nullptr ? *workspace : makeWorkspace (1920, 1080, false); }
    LabController& controller() { return page().controller(); }
    LabEditCycle& cycle() { return page().editCycle(); }

    // A package saved with the named tracks; `saved` gets the project as written.
    juce::File package (const juce::String& name, Project* saved = nullptr)
    {
        return savePackage (name, { "Drums", "Keys" }, saved);
    }

    // Opens through the chooser as the user does (no unsaved edits: no question) and waits for
    // the media to be verified.
    void openThroughChooser (const juce::File& chosen)
    {
        controller().chooseProjectToOpen();
        chooser->answer (chosen);
        settle();
    }

    // An edit that is not saved: the project's title.
    void editUnsaved (const juce::String& title = "Edited")
    {
        commands::renameProject (cycle(), title);
        ASSERT_TRUE (cycle().history.hasUnsavedChanges());
    }

    juce::File journalOf (const juce::String& projectId) const
    {
        return labRootFolder.getChildFile ("recovery/" + projectId + ".json");
    }

    void writeJournal()
    {
        ASSERT_TRUE (writeRecoveryJournal (labRootFolder, cycle().project(), cycle().projectFolder().getFullPathName()).wasOk());
        ASSERT_TRUE (journalOf (cycle().project().projectId).existsAsFile());
    }

    size_t asked = 0;  // alerts shown before the command under test

    // A dialog's title, message, field name, text, confirm and cancel buttons.
    static juce::StringArray fields (const TextEntryRequest& r)
    {
        return { r.title, r.message, r.fieldName, r.text, r.confirm, r.cancel };
    }

    juce::String verified (const juce::File& folder)
    {
        return "Opened " + folder.getFileName() + "  /  revision " + juce::String (cycle().project().revision) + "  /  all media verified";
    }
};
} // namespace

// "project.json" opens its folder; a package folder opens itself. Both ways start in the LAB root,
// from the PROJECT menu or Ctrl+O.
TEST_F (ProjectCommandsTest, OpensThroughProjectJsonOrThroughThePackageFolder)
{
    const auto first = package ("First");
    const auto second = package ("Second");
    struct Case
    {
        juce::File chosen, opens;
        bool byKey;
    };
    for (const auto& c : { Case { first.getChildFile ("project.json"), first, false }, Case { second, second, true } })
    {
        const auto asked = chooser->starts.size();
        if (c.byKey)
            EXPECT_TRUE (page().keyPressed (juce::KeyPress ('o', juce::ModifierKeys::ctrlModifier, 0)));
        else
            page().controller().handleProjectMenuResult (2);
        ASSERT_EQ (chooser->starts.size(), asked + 1);
        EXPECT_EQ (chooser->starts.back(), labRootFolder);
        chooser->answer (c.chosen);
        settle();
        EXPECT_EQ (cycle().projectFolder(), c.opens) << c.chosen.getFullPathName();
        EXPECT_EQ (cycle().project().title, c.opens.getFileNameWithoutExtension());
        EXPECT_EQ (status(), verified (c.opens));
        EXPECT_TRUE (alerts.requests.empty()) << "nothing unsaved: nothing to ask";
    }

    // A dismissed chooser changes nothing.
    controller().chooseProjectToOpen();
    chooser->answer ({});
    settle();
    EXPECT_EQ (cycle().projectFolder(), second);
    EXPECT_TRUE (page().button (LabWorkspace::Button::project).isEnabled());
}

TEST_F (ProjectCommandsTest, UnsavedEditsAreAskedAboutBeforeNewOrOpenAndCancelKeepsEverything)
{
    const auto current = package ("Current");
    const auto other = package ("Other");
    openThroughChooser (current);
    editUnsaved();
    const auto id = cycle().project().projectId;
    const auto revision = cycle().project().revision;

    const std::function<void()> commands[] = {
        [this] { controller().handleProjectMenuResult (1); },
        [this, other] {
            controller().handleProjectMenuResult (2);
            ASSERT_TRUE (alerts.requests.size() == asked) << "the choice comes first";
            chooser->answer (other);
        },
    };
    for (const auto& command : commands)
    {
        asked = alerts.requests.size();
        command();
        ASSERT_EQ (alerts.requests.size(), asked + 1);
        const auto& question = alerts.requests.back();
        EXPECT_EQ (question.title, "Discard unsaved LAB edits?");
        EXPECT_EQ (question.message, "Edits since the last save are not kept. Saved versions are unaffected.");
        EXPECT_EQ (question.buttons, juce::StringArray ({ "Discard", "Cancel" }));
        alerts.answers.back() (0);
        settle();
        EXPECT_EQ (cycle().project().projectId, id);
        EXPECT_EQ (cycle().project().title, "Edited");
        EXPECT_EQ (cycle().project().revision, revision);
        EXPECT_EQ (cycle().projectFolder(), current);
        EXPECT_TRUE (cycle().history.hasUnsavedChanges());
    }
}

// Discarding for another project drops the old project's journal; reopening the same package
// (the same project id) keeps it, since that project is still the one open. A new project after
// Discard drops it as well and says where it will be created.
TEST_F (ProjectCommandsTest, DiscardingForAnotherProjectRemovesItsJournalAndReopeningTheSameKeepsIt)
{
    const auto first = package ("First");
    const auto second = package ("Second");
    openThroughChooser (first);
    const auto firstId = cycle().project().projectId;
    editUnsaved();
    writeJournal();

    controller().chooseProjectToOpen();
    chooser->answer (first.getChildFile ("project.json"));
    ASSERT_EQ (alerts.answers.size(), 1u);
    alerts.answers.back() (1);
    settle();
    EXPECT_EQ (cycle().project().title, "First") << "the saved version";
    EXPECT_FALSE (cycle().history.hasUnsavedChanges());
    EXPECT_TRUE (journalOf (firstId).existsAsFile()) << "the same project reopened";

    editUnsaved();
    controller().chooseProjectToOpen();
    chooser->answer (second);
    ASSERT_EQ (alerts.answers.size(), 2u);
    alerts.answers.back() (1);
    settle();
    EXPECT_EQ (cycle().projectFolder(), second);
    EXPECT_EQ (status(), verified (second));
    EXPECT_FALSE (journalOf (firstId).exists());

    const auto secondId = cycle().project().projectId;
    editUnsaved();
    writeJournal();
    controller().handleProjectMenuResult (1);
    ASSERT_EQ (alerts.answers.size(), 3u);
    alerts.answers.back() (1);
    settle();
    EXPECT_EQ (cycle().project().title, "Untitled");
    EXPECT_EQ (cycle().project().projectSampleRate, 44100);
    EXPECT_EQ (cycle().projectFolder(), juce::File());
    EXPECT_FALSE (cycle().history.hasUnsavedChanges());
    EXPECT_EQ (status(), "New project. It is created in " + labRootFolder.getFullPathName() + " when you add a sound or save.");
    EXPECT_FALSE (cycle().status.isProblem());
    EXPECT_FALSE (journalOf (secondId).exists());
    EXPECT_TRUE (page().opening().mediaStatus().empty()) << "the old project's media checks go with it";
}

// Discard, then a package that cannot be read: the edits stay, so the journal stays too and the
// autosave is due again.
TEST_F (ProjectCommandsTest, DiscardingForAProjectThatCannotBeReadKeepsTheEditsAndTheirJournal)
{
    const auto current = package ("Current");
    openThroughChooser (current);
    editUnsaved();
    writeJournal();
    const auto id = cycle().project().projectId;
    auto broken = packageFolder ("Broken");
    ASSERT_TRUE (broken.getChildFile ("project.json").replaceWithText ("{ not json"));

    controller().chooseProjectToOpen();
    chooser->answer (broken);
    ASSERT_EQ (alerts.answers.size(), 1u);
    now += 200.0;
    alerts.answers.back() (1);
    settle();
    EXPECT_EQ (cycle().project().projectId, id);
    EXPECT_EQ (cycle().project().title, "Edited");
    EXPECT_TRUE (cycle().history.hasUnsavedChanges());
    EXPECT_TRUE (cycle().status.isProblem());
    EXPECT_EQ (cycle().history.autosaveDeadline(), now + 1500.0);
    EXPECT_TRUE (journalOf (id).existsAsFile());
}

TEST_F (ProjectCommandsTest, RenamingKeepsTheFirst160CharactersIgnoresBlanksAndIsOneUndoStep)
{
    openThroughChooser (package ("Named"));
    const auto steps = cycle().history.size();

    controller().handleProjectMenuResult (4);
    ASSERT_EQ (textEntry->requests.size(), 1u);
    EXPECT_EQ (fields (textEntry->requests.back()), juce::StringArray ({ "Rename project", "", "name", "Named", "Rename", "Cancel" }));
    const auto typed = juce::String::repeatedString ("abcdefghij", 20);
    textEntry->answer ("  " + typed + "\t ");
    EXPECT_EQ (cycle().project().title, typed.substring (0, 160));
    EXPECT_EQ (cycle().project().title.length(), 160);
    EXPECT_EQ (cycle().history.size(), steps + 1);

    controller().handleProjectMenuResult (4);
    textEntry->answer (" \t  ");
    EXPECT_EQ (cycle().project().title, typed.substring (0, 160)) << "blanks are ignored";
    EXPECT_EQ (cycle().history.size(), steps + 1);

    cycle().undo();
    EXPECT_EQ (cycle().project().title, "Named");

    // The track's rename is the same dialog under its own title.
    const auto track = cycle().project().tracks[1].trackId;
    controller().handleTrackMenuResult (1, track, {});
    ASSERT_EQ (textEntry->requests.size(), 3u);
    EXPECT_EQ (textEntry->requests.back().title, "Rename track");
    EXPECT_EQ (textEntry->requests.back().text, "Keys");
    textEntry->answer (" Pads ");
    EXPECT_EQ (cycle().project().tracks[1].name, "Pads");
    controller().handleTrackMenuResult (1, "gone", {});
    EXPECT_EQ (textEntry->requests.size(), 3u) << "no dialog for a track that is gone";
}

TEST_F (ProjectCommandsTest, ThePanEntryShowsThePanAndAppliesTheTypedOne)
{
    openThroughChooser (package ("Panned"));
    const auto track = cycle().project().tracks[0].trackId;
    commands::setTrackPan (cycle(), track, -0.3, true);

    page().showPanEntry (track);
    ASSERT_EQ (textEntry->requests.size(), 1u);
    EXPECT_EQ (fields (textEntry->requests.back()),
               juce::StringArray ({ "Pan", "C (centre), L 1-100, R 1-100, or -100 to 100", "pan", "L 30", "Set", "Cancel" }));
    textEntry->answer ("r 45");
    EXPECT_DOUBLE_EQ (cycle().project().tracks[0].pan, 0.45);

    commands::setTrackPan (cycle(), track, 0.0, true);
    page().showPanEntry (track);
    EXPECT_EQ (textEntry->requests.back().text, "C");
    page().showPanEntry ("gone");
    EXPECT_EQ (textEntry->requests.size(), 2u);
}

TEST_F (ProjectCommandsTest, RevealNeedsAFolderAndSaysWhenTheBrowserCannotStart)
{
    page();
    EXPECT_FALSE (marrowick::findMenuEntry (controller().projectMenuModel(), 5)->enabled);
    controller().handleProjectMenuResult (5);
    EXPECT_TRUE (reveal->folders.empty());

    const auto folder = package ("Shown");
    openThroughChooser (folder);
    const auto menu = controller().projectMenuModel();
    EXPECT_EQ (menu.front().text, "Shown.kestrap");
    EXPECT_EQ (menu.back().text, "AUDIO: " + page().controller().engine().deviceStatusText());
    controller().handleProjectMenuResult (5);
    ASSERT_EQ (reveal->folders.size(), 1u);
    EXPECT_EQ (reveal->folders[0], folder);
    EXPECT_FALSE (cycle().status.isProblem());

    reveal->succeeds = false;
    controller().handleProjectMenuResult (5);
    EXPECT_EQ (status(), "Could not show the project folder in the file browser.");
    EXPECT_TRUE (cycle().status.isProblem());
}

TEST_F (ProjectCommandsTest, FitProjectInViewZoomsTheTimelineToTheWholeProject)
{
    openThroughChooser (package ("Wide"));
    auto& view = page().timeline().view;
    page().timeline().zoomToFit();
    const auto fitted = view.pixelsPerSecond;
    page().timeline().zoomAround (fitted * 20.0, 12000);
    ASSERT_NE (view.pixelsPerSecond, fitted);
    controller().handleProjectMenuResult (6);
    EXPECT_DOUBLE_EQ (view.pixelsPerSecond, fitted);
}

// The lower tab follows the one the package was saved with, as far as the page offers it.
TEST_F (ProjectCommandsTest, TheSavedLowerTabIsAskedForOnOpening)
{
    struct Case
    {
        const char* stored;
        LowerTab wanted;
    };
    for (const auto& c : { Case { "pitch_time", LowerTab::pitchTime }, Case { "process", LowerTab::process },
                           Case { "clip", LowerTab::clip }, Case { "other", LowerTab::clip } })
    {
        Project saved;
        const auto folder = package (juce::String ("Tab-") + c.stored, &saved);
        saved.uiState.shelfTab = c.stored;
        ASSERT_TRUE (saveToPackage (saved, folder).wasOk());
        openThroughChooser (folder);
        EXPECT_EQ (page().lowerTab(), offeredLowerTab (c.wanted)) << c.stored;
        EXPECT_EQ (cycle().project().uiState.shelfTab, c.stored) << "opening keeps what was saved";
    }
}

// The verification runs' wait: a timeout of 0 answers at once, a short one once it has passed,
// both while a job holds the thread; it answers true once the thread is idle.
TEST_F (ProjectCommandsTest, WaitForJobsReturnsAtTheTimeoutWhileAJobRuns)
{
    auto& w = page();
    JobGate gate (w);
    EXPECT_FALSE (w.waitForJobs (0));
    EXPECT_GT (w.pendingJobs(), 0u);
    EXPECT_FALSE (w.waitForJobs (30));
    EXPECT_GT (w.pendingJobs(), 0u) << "the job still runs";
    gate.release();
    EXPECT_TRUE (w.waitForJobs (20000));
    EXPECT_EQ (w.pendingJobs(), 0u);
}

TEST_F (ProjectCommandsTest, OpenAndVerifyChecksEveryMediumBeforeItAnswers)
{
    Project saved;
    const auto folder = package ("Checked", &saved);
    ASSERT_TRUE (page().openAndVerifyProject (folder));
    EXPECT_EQ (status(), "Project opened. All recordings verified.");
    EXPECT_EQ (cycle().media.size(), saved.assets.size());
    EXPECT_EQ (page().opening().mediaStatus().size(), saved.assets.size());
    EXPECT_TRUE (cycle().playingMix()->missingClipIds.empty());

    const auto damaged = package ("Damaged", &saved);
    ASSERT_TRUE (damaged.getChildFile (saved.assets[1].path).deleteFile());
    ASSERT_TRUE (page().openAndVerifyProject (damaged));
    EXPECT_TRUE (status().startsWith ("Missing media: " + saved.assets[1].sourceName)) << status();
    EXPECT_TRUE (cycle().status.isProblem());
    EXPECT_EQ (cycle().media.size(), 1u);

    EXPECT_FALSE (page().openAndVerifyProject (dir / "nothing.kestrap"));
    EXPECT_EQ (cycle().projectFolder(), damaged) << "a failed open keeps the project";
}

// Restored unsaved changes are unsaved at once, but already in their journal: no autosave is due.
TEST_F (ProjectCommandsTest, ARestoredProjectIsUnsavedWithNoAutosaveDue)
{
    Project saved;
    const auto folder = package ("Restored", &saved);
    page();
    saved.title = "Restored edits";
    controller().adoptUnsavedProject (saved, folder);
    EXPECT_TRUE (cycle().history.hasUnsavedChanges());
    EXPECT_EQ (cycle().history.autosaveDeadline(), 0.0);
    EXPECT_EQ (cycle().projectFolder(), folder);
    settle();
}
