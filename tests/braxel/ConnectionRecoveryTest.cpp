/*
 * Drives a ConnectionRecovery against a fake host and fake services, so that alerts, menus, folder
 * choosers, background file work and posted steps become recorded entries that a test answers by
 * hand. A test builds a Flows, calls an entry point, lets queued work run with settle() or an
 * answer helper, and then checks which request, command, status or diagnostics call came out. The
 * interlock, with its setupDialogOpen and chooserOpen flags, is the state shared along a chain: it
 * must refuse a second flow while one waits and be free again when the chain ends. Queued steps
 * matter to the order of calls, since a scan's menu exists only after its background work has run.
 */
#include "braxel/recovery/ConnectionRecovery.h"
#include "braxel/recovery/RecoveryMenus.h"

#include "RecoveryFakes.h"
#include "WorkbenchFixtures.h"
#include "engine/RuntimeConnection.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace marrowick;
using K = SetupCommand::Kind;

namespace
{
// The launcher lies two levels below the orvex folder defined next. A candidate that carries this
// path must therefore yield /opt/orvex as its engine hint.
const juce::File launcher ("/opt/orvex/launcher/launcher.exe");
// Flows offers both folders as engines but registers only the first as existing, which makes the
// second a ready example of a missing engine folder.
const juce::File orvex ("/opt/orvex"), otherOrvex ("/mnt/orvex");

// The fixture for one independent chain. The view may be changed through host while a flow waits,
// and the recovery object sees the change at its next check, which is how the tests start a job
// behind an open dialog.
struct Flows
{
    explicit Flows (const SessionView& view = qvtest::brokenView())
    {
        host.view = view;
        fake.engineFolders = { orvex, otherOrvex };
        fake.folders = { orvex };
        // Built last, once the host's view and the fake folders are in place, because it works on
        // both.
        recovery = std::make_unique<ConnectionRecovery> (host, fake.services());
    }

    ConnectionRecovery& r() { return *recovery; }
    const SetupInterlock& flags() const { return recovery->interlock(); }
    // Needs at least one recorded alert, since it takes the last entry without a check. The title
    // variant below returns an empty string instead, so a missing alert shows up as a failed
    // comparison.
    const AlertSpec& lastAlert() const { return fake.alerts.back().request; }
    juce::String lastAlertTitle() const { return fake.alerts.empty() ? juce::String() : lastAlert().title; }

    // Opens the repair menu and lets its scan finish.
    void openRepairMenu()
    {
        // The call only queues the scan. Without the settle() that follows, no menu would have
        // been recorded and there would be nothing to answer.
        r().showRepairMenu();
        fake.settle();
    }

    qvtest::FakeRecoveryHost host;
    qvtest::FakeRecoveryServices fake;
    // Declared after host and fake and so destroyed before them. The recovery object works with
    // both and must not outlive either.
    std::unique_ptr<ConnectionRecovery> recovery;
};
} // namespace

TEST (ConnectionRecovery, RecoverDialogRetryConnectsUnlessBusyAndEscapeDoesNothing)
{
    Flows f;
    f.r().showConnectionRecovery();
    ASSERT_EQ (f.fake.alerts.size(), 1u);
    EXPECT_EQ (f.lastAlertTitle(), "Recover saved connection");
    EXPECT_TRUE (f.flags().setupDialogOpen);
    // Both calls arrive while the first dialog is unanswered. The held interlock must turn them
    // away before they record an alert or queue a scan.
    f.r().showConnectionRecovery();
    f.r().showRepairMenu();
    EXPECT_EQ (f.fake.alerts.size(), 1u) << "nothing opens over the dialog";
    EXPECT_TRUE (f.fake.background.empty());

    // Answers are button numbers: 1 is Retry, 2 goes on to the repair scan and 0 is a dismissal.
    // The interlock has to be released before or together with the connect command.
    f.fake.answerAlert (1);
    EXPECT_FALSE (f.flags().setupDialogOpen);
    ASSERT_EQ (f.host.commands.size(), 1u);
    EXPECT_EQ (f.host.commands[0].kind, K::connect);

    // Retry after a job (or a connection, or a verification) started meanwhile connects nothing.
    for (auto busy : { &SessionView::jobActive, &SessionView::connecting, &SessionView::verifying })
    {
        // The previous pass left its busy flag set, so the view starts over. The flag is raised
        // only after the dialog has opened, which aims the test at the check made on the answer
        // and not at the one made on opening.
        f.host.view = qvtest::brokenView();
        f.r().showConnectionRecovery();
        f.host.view.*busy = true;
        f.fake.answerAlert (1);
        // Still the single command from the first Retry. A size of 2 would mean that a busy
        // session had been told to connect.
        EXPECT_EQ (f.host.commands.size(), 1u);
        EXPECT_FALSE (f.flags().setupDialogOpen);
    }

    f.host.view = qvtest::brokenView();
    f.r().showConnectionRecovery();
    f.fake.answerAlert (0);
    EXPECT_FALSE (f.flags().setupDialogOpen);
    EXPECT_EQ (f.host.commands.size(), 1u);
    EXPECT_TRUE (f.fake.menus.empty());
}

TEST (ConnectionRecovery, RestartPendingAndRunningJobsSpeakEverywhereElseSilent)
{
    // The connection is otherwise healthy, so the restart flag alone must be what stops all four
    // entry points.
    auto restart = qvtest::readyView();
    restart.connection.restartRequired = true;
    restart.recoveryMessage = "Connection repaired. Close and reopen QUORVANE to use the verified workspace.";
    Flows f (restart);
    int expectedAlerts = 0;
    // Pointers to member functions let one loop body cover the four entry points, each of which
    // must give the same alert.
    for (auto entry : { &ConnectionRecovery::showConnectionRecovery, &ConnectionRecovery::showRepairMenu,
                        &ConnectionRecovery::showLibraryChoice, &ConnectionRecovery::locateEngineFolder })
    {
        (f.r().*entry)();
        f.fake.settle();
        // The counter is incremented inside the comparison, so the passes expect 1, 2, 3 and 4
        // alerts: exactly one new alert for each entry point.
        ASSERT_EQ ((int) f.fake.alerts.size(), ++expectedAlerts);
        EXPECT_EQ (f.lastAlert(), (AlertSpec { "Restart QUORVANE", restart.recoveryMessage, { "OK" } }));
        f.fake.answerAlert (0);
    }
    EXPECT_TRUE (f.fake.menus.empty());
    EXPECT_TRUE (f.fake.choosers.empty());
    EXPECT_EQ (f.fake.backgroundRuns, 0);
    // A default SetupInterlock has no flag set. Comparing whole values also catches a chooser flag
    // left behind, which a check of setupDialogOpen alone would miss.
    EXPECT_EQ (f.flags(), SetupInterlock());

    Flows job;
    // A running job is reported through the status line, one entry for each refused call, and not
    // through an alert.
    job.host.view.jobActive = true;
    job.r().showRepairMenu();
    job.r().locateEngineFolder();
    ASSERT_EQ (job.host.statuses.size(), 2u);
    EXPECT_EQ (job.host.statuses[0], std::make_pair (juce::String ("Finish the current generation before changing setup."), 8000));
    EXPECT_TRUE (job.fake.alerts.empty());

    Flows noSession;
    // With no session the calls are dropped without even a status message.
    noSession.host.session = false;
    noSession.r().showConnectionRecovery();
    noSession.r().locateEngineFolder();
    EXPECT_TRUE (noSession.fake.alerts.empty());
    EXPECT_TRUE (noSession.fake.choosers.empty());
    EXPECT_TRUE (noSession.host.statuses.empty());
}

TEST (ConnectionRecovery, AnOverriddenFolderLeavesOnlyTheDialogAndRetry)
{
    // Either variable on its own must be enough to rule out a repair, so each pass sets just one
    // of them in a new Flows.
    for (const char* variable : { "MW_LAUNCHER_PATH", "MW_CLIENT_STATE_DIR" })
    {
        Flows f;
        f.fake.environment[variable] = "/somewhere";
        f.r().showConnectionRecovery();
        ASSERT_EQ (f.lastAlertTitle(), "Recover saved connection");
        // Answer 2 would normally lead to the scan. The count of fingerprint reads staying at 0
        // shows that the chain stops before it touches the connection file, not merely before the
        // menu.
        f.fake.answerAlert (2);
        EXPECT_TRUE (f.fake.menus.empty()) << variable;
        EXPECT_EQ (f.fake.fingerprintReads, 0);
        // The refused repair must also have released the interlock, or this second dialog could
        // not open and the Retry below would have nothing to answer.
        f.r().showConnectionRecovery();
        f.fake.answerAlert (1);
        ASSERT_EQ (f.host.commands.size(), 1u);
        EXPECT_EQ (f.host.commands[0].kind, K::connect);
    }
}

TEST (ConnectionRecovery, UnreadableConnectionFileLeadsOnlyToDiagnostics)
{
    Flows f;
    f.fake.fingerprint = "";
    f.r().showConnectionRecovery();
    f.fake.answerAlert (2);
    // The fingerprint is read first and decides whether candidates are looked for at all, hence a
    // count of 0 here.
    EXPECT_EQ (f.fake.candidateScans, 0) << "no candidate scan for a file that cannot be read safely";
    EXPECT_EQ (f.lastAlert(), unreadableConnectionAlert());
    // The alert is still on screen at this point, yet the interlock is already free: unlike the
    // recover dialog, this message does not hold it.
    EXPECT_FALSE (f.flags().setupDialogOpen);
    f.fake.answerAlert (1);
    EXPECT_EQ (f.host.diagnostics, std::vector<bool> { false });
    EXPECT_TRUE (f.fake.menus.empty());

    // "Locate / choose Library..." with an unreadable file goes to Diagnostics too.
    f.r().showLibraryChoice();
    // This route skips the alert and opens Diagnostics directly, so the list grows by one entry
    // without any answer being given.
    f.fake.settle();
    EXPECT_EQ (f.host.diagnostics, (std::vector<bool> { false, false }));
    EXPECT_TRUE (f.fake.choosers.empty());
}

TEST (ConnectionRecovery, TheScanRunsInTheBackgroundAndHoldsTheInterlock)
{
    Flows f;
    f.r().showRepairMenu();
    // The background queue has not run yet. A read counted here would mean that file work happens
    // on the thread that draws the interface.
    EXPECT_EQ (f.fake.fingerprintReads, 0) << "nothing read on the calling thread";
    EXPECT_EQ (f.fake.background.size(), 1u);
    EXPECT_TRUE (f.flags().setupDialogOpen);
    // The interlock is taken when the scan is queued, not when its menu opens. Otherwise a second
    // click would queue a second scan and two menus would follow.
    f.r().showRepairMenu();
    f.r().showConnectionRecovery();
    EXPECT_EQ (f.fake.background.size(), 1u);
    EXPECT_TRUE (f.fake.alerts.empty());

    // A job that started during the scan ends the chain quietly.
    f.host.view.jobActive = true;
    // The session is checked again when the scan returns. The chain ends without a menu and must
    // release the interlock on this path too, or the next openRepairMenu() would be refused.
    f.fake.settle();
    EXPECT_TRUE (f.fake.menus.empty());
    EXPECT_FALSE (f.flags().setupDialogOpen);

    f.host.view.jobActive = false;
    f.openRepairMenu();
    ASSERT_EQ (f.fake.menus.size(), 1u);
    EXPECT_TRUE (f.flags().setupDialogOpen);
    // Menu answer 0 means that nothing was picked.
    f.fake.answerMenu (0);
    EXPECT_FALSE (f.flags().setupDialogOpen) << "dismissing the menu";
}

TEST (ConnectionRecovery, ScannedCandidateThroughEngineMenuToTheRepairCommand)
{
    Flows f;
    // A recognisable value, so that the fingerprint in the final command can be traced back to the
    // one read when the chain began.
    f.fake.fingerprint = "sha256:" + juce::String::repeatedString ("a", 64);
    auto second = qvtest::oldWorkspace (launcher);
    second.stateDirectory = juce::File ("/second/state");
    // The two candidates differ in launcher and state folder. Picking the second shows that the
    // menu number is mapped to the right entry, because a slip by one would carry /elsewhere into
    // the hint.
    f.fake.candidates = { qvtest::oldWorkspace (juce::File ("/elsewhere/launcher/launcher.exe")), second };
    f.openRepairMenu();
    ASSERT_EQ (f.fake.menus.size(), 1u);
    EXPECT_EQ (f.fake.menus[0].request[1].text, "Saved connection - /second/state");

    // Menu ids count from 1 while the recorded items count from 0, so answer 2 picks request[1],
    // the /second/state candidate.
    f.fake.answerMenu (2);
    EXPECT_EQ (f.fake.lastEngineHint, orvex) << "the hint is the candidate launcher's installation";
    ASSERT_EQ (f.fake.menus.size(), 2u);
    EXPECT_EQ (f.fake.menus[1].request[1].text, "/mnt/orvex - ENGINE_FOLDER_MISSING");
    // /mnt/orvex is offered by the fake but is not among its existing folders, so the item stays
    // listed with its reason and cannot be chosen.
    EXPECT_FALSE (f.fake.menus[1].request[1].enabled);

    // Set after both menus were built. The confirmation must read the view at the moment it opens,
    // or it would offer a plain repair and the unsaved work would be lost without a word.
    f.host.view.unsavedChanges = true;
    f.fake.answerMenu (1);
    ASSERT_EQ (f.lastAlertTitle(), "Repair existing connection?");
    EXPECT_EQ (f.lastAlert().buttons[0], "Discard unsaved & repair");
    EXPECT_TRUE (f.flags().setupDialogOpen);
    f.fake.answerAlert (1);

    ASSERT_EQ (f.host.commands.size(), 1u);
    // Each field comes from a different step: the state folder, Library and launcher from the
    // chosen candidate, the engine folder from the second menu and the discard flag from the
    // confirmation.
    const auto& c = f.host.commands[0];
    EXPECT_EQ (c.kind, K::repair);
    EXPECT_EQ (c.request.stateDirectory, second.stateDirectory);
    EXPECT_EQ (c.request.libraryRoot, second.libraryRoot);
    EXPECT_EQ (c.request.launcherPath, launcher);
    EXPECT_EQ (c.request.label, "Saved connection");
    EXPECT_EQ (c.request.expectedFingerprint, f.fake.fingerprint) << "the fingerprint of the chain's start";
    EXPECT_EQ (c.request.engineFolder, orvex);
    EXPECT_TRUE (c.request.discardUnsavedChanges);
    EXPECT_TRUE (f.flags().setupDialogOpen) << "held while the repair runs";
    // The confirmation is closed, but the command's outcome is still open. The alert count stays
    // at 1 because the interlock now covers the running repair.
    f.r().showConnectionRecovery();
    EXPECT_EQ (f.fake.alerts.size(), 1u);

    // The failed repair's outcome releases the interlock and shows the session's sentence.
    auto after = f.host.view;
    // A counter that differs from the last one seen is what marks a new outcome. The message alone
    // could not, since two repairs may end with the same sentence.
    after.repairCounter = 1;
    after.repairMessage = "The connection changed since you selected recovery. Scan again; no files were replaced.";
    f.host.view = after;
    f.r().sessionViewChanged (after);
    EXPECT_FALSE (f.flags().setupDialogOpen);
    EXPECT_EQ (f.fake.alerts.size(), 1u) << "posted, not shown from inside the view update";
    // Runs the posted step that shows the alert. The interlock was already free before it, so the
    // release does not depend on the message being shown.
    f.fake.settle();
    EXPECT_EQ (f.lastAlert(), repairResultAlert (false, after.repairMessage));
    f.r().sessionViewChanged (after);
    f.fake.settle();
    // The two alerts are the confirmation and the one result. View updates arrive for many
    // reasons, so a repeated counter must not bring the message back.
    EXPECT_EQ (f.fake.alerts.size(), 2u) << "the same counter again shows nothing";
}

TEST (ConnectionRecovery, ExistingFoldersChainThroughBothChoosersAndALocatedEngine)
{
    Flows f;
    // A valid saved connection supplies the launcher for a workspace picked by hand. The folders
    // themselves come from the choosers, which is why /saved/state must not appear in the request
    // below.
    f.fake.saved.valid = true;
    f.fake.saved.launcherPath = launcher;
    f.fake.saved.stateDirectory = juce::File ("/saved/state");
    f.openRepairMenu();
    f.fake.answerMenu (repair_menu_ids::chooseExisting);
    ASSERT_EQ (f.fake.choosers.size(), 1u);
    EXPECT_EQ (f.fake.choosers[0].request, (FolderChooserRequest { "Choose your original QUORVANE state folder", f.fake.documents }));
    EXPECT_TRUE (f.flags().chooserOpen);

    // The Library chooser opens from a posted step, after the first chooser has finished.
    f.fake.choosers.back().answer (juce::File ("/chosen/state"));
    // The callback is called directly because answerChooser() would also run the posted step and
    // hide the gap being tested. Clearing it marks the chooser as answered, so that it cannot be
    // answered twice.
    f.fake.choosers.back().answer = nullptr;
    EXPECT_FALSE (f.flags().chooserOpen);
    EXPECT_EQ (f.fake.choosers.size(), 1u);
    f.fake.settle();
    ASSERT_EQ (f.fake.choosers.size(), 2u);
    // The second chooser starts in the folder picked by the first, so the user need not walk down
    // to it again.
    EXPECT_EQ (f.fake.choosers[1].request.initialFolder, juce::File ("/chosen/state"));

    f.fake.answerChooser (juce::File ("/chosen/library"));
    ASSERT_EQ (f.fake.menus.size(), 2u) << "the engine folder menu";
    // Picking the locate item instead of a listed engine opens a third chooser, and its folder
    // then takes the place of a menu choice.
    f.fake.answerMenu (engine_folder_menu_ids::locate);
    ASSERT_EQ (f.fake.choosers.size(), 3u);
    EXPECT_EQ (f.fake.choosers[2].request, engineFolderChooser());
    f.fake.answerChooser (juce::File ("/picked/orvex"));

    ASSERT_EQ (f.lastAlertTitle(), "Repair existing connection?");
    EXPECT_EQ (f.lastAlert().buttons, juce::StringArray ({ "Verify and repair", "Cancel" }));
    f.fake.answerAlert (1);
    ASSERT_EQ (f.host.commands.size(), 1u);
    const auto& r = f.host.commands[0].request;
    EXPECT_EQ (r.stateDirectory, juce::File ("/chosen/state"));
    EXPECT_EQ (r.libraryRoot, juce::File ("/chosen/library"));
    EXPECT_EQ (r.label, "Existing workspace selected");
    EXPECT_EQ (r.launcherPath, launcher);
    EXPECT_EQ (r.engineFolder, juce::File ("/picked/orvex"));
    // No fingerprint was set in this test, so this is the fake's own default, carried unchanged
    // through three choosers and a menu.
    EXPECT_EQ (r.expectedFingerprint, "missing");
    EXPECT_FALSE (r.discardUnsavedChanges);
    EXPECT_FALSE (r.createsNewWorkspace);
}

TEST (ConnectionRecovery, CancellingAnyChooserEndsTheChainQuietly)
{
    Flows f;
    // The steps in the middle of the chain are entered directly, each with the fingerprint that an
    // earlier step would have passed on.
    f.r().chooseOriginalStateFolder ("missing");
    f.fake.settle();
    // A default File stands for a cancelled chooser.
    f.fake.answerChooser (juce::File());
    EXPECT_EQ (f.fake.choosers.size(), 1u);
    EXPECT_EQ (f.flags(), SetupInterlock());

    f.r().chooseOriginalLibrary (juce::File ("/s"), "missing");
    // The state, Library and parent choosers open from a posted step and need settle() first. The
    // two engine choosers below open at once and are answered without it.
    f.fake.settle();
    f.fake.answerChooser (juce::File());
    f.r().chooseNewWorkspaceParent ("missing");
    f.fake.settle();
    f.fake.answerChooser (juce::File());
    f.r().chooseEngineFolderForRepair (qvtest::oldWorkspace(), "missing");
    f.fake.answerChooser (juce::File());
    f.r().locateEngineFolder();
    f.fake.answerChooser (juce::File());
    EXPECT_TRUE (f.fake.menus.empty());
    EXPECT_TRUE (f.fake.alerts.empty());
    EXPECT_TRUE (f.host.commands.empty());
    // Checked after five cancelled choosers in a row. A flag left set by one of them would have
    // blocked the next from opening.
    EXPECT_EQ (f.flags(), SetupInterlock());
}

TEST (ConnectionRecovery, NewWorkspaceAutomaticallyOrInAChosenParent)
{
    // No usable local folder: the "Choose a folder" alert leads to the parent chooser.
    for (const char* localAppData : { "", "relative/share", "/not/there" })
    {
        // The relative path and the absolute path that is not among the fake's folders must both
        // be refused, so a usable value has to be absolute and exist.
        Flows f;
        f.fake.environment["LOCALAPPDATA"] = localAppData;
        f.openRepairMenu();
        f.fake.answerMenu (repair_menu_ids::createAutomatically);
        ASSERT_EQ (f.lastAlert(), chooseFolderAlert()) << localAppData;
        f.fake.answerAlert (1);
        ASSERT_EQ (f.fake.choosers.size(), 1u);
        EXPECT_EQ (f.fake.choosers[0].request, newWorkspaceParentChooser (f.fake.documents));
    }

    // A usable one: straight to the engine menu with a fresh folder under it.
    Flows f;
    f.fake.environment["LOCALAPPDATA"] = "/home/u/.local/share";
    // The variable alone is not enough: the folder must also be known to exist, or this would end
    // in the alert tested above.
    f.fake.folders.push_back (juce::File ("/home/u/.local/share"));
    f.fake.saved.launcherPath = launcher; // not valid: no launcher is taken
    f.openRepairMenu();
    f.fake.answerMenu (repair_menu_ids::createAutomatically);
    EXPECT_TRUE (f.fake.choosers.empty());
    ASSERT_EQ (f.fake.menus.size(), 2u);
    EXPECT_EQ (f.fake.lastEngineHint, juce::File()) << "no launcher, no pending folder: no hint";
    f.fake.answerMenu (1);
    ASSERT_EQ (f.lastAlertTitle(), "Create new local workspace?");
    EXPECT_EQ (f.lastAlert().buttons[0], "Create folder automatically");
    f.fake.answerAlert (1);
    ASSERT_EQ (f.host.commands.size(), 1u);
    const auto& automatic = f.host.commands[0].request;
    // Only the prefix is compared, because the rest of the name is generated and is not fixed by
    // this test.
    EXPECT_TRUE (automatic.stateDirectory.getFileName().startsWith ("QUORVANE-Workspace-"));
    EXPECT_EQ (automatic.stateDirectory.getParentDirectory(), juce::File ("/home/u/.local/share"));
    EXPECT_EQ (automatic.label, "New local workspace");
    // saved.launcherPath was filled in, but saved.valid was not. Nothing may be copied from a
    // saved connection that is not valid.
    EXPECT_EQ (automatic.launcherPath, juce::File());
    EXPECT_TRUE (automatic.createsNewWorkspace);

    // A chosen parent that holds the first two names.
    Flows p;
    // The search for a free name tries the plain name and then counts from 2. With the plain name
    // and Workspace2 both taken, the result is Workspace3, and the Library goes inside that new
    // folder.
    p.fake.folders.push_back (juce::File ("/p/QUORVANE Workspace"));
    p.fake.folders.push_back (juce::File ("/p/QUORVANE Workspace2"));
    p.openRepairMenu();
    p.fake.answerMenu (repair_menu_ids::chooseNewParent);
    p.fake.answerChooser (juce::File ("/p"));
    p.fake.answerMenu (1);
    p.fake.answerAlert (1);
    ASSERT_EQ (p.host.commands.size(), 1u);
    EXPECT_EQ (p.host.commands[0].request.stateDirectory, juce::File ("/p/QUORVANE Workspace3"));
    EXPECT_EQ (p.host.commands[0].request.libraryRoot, juce::File ("/p/QUORVANE Workspace3/Library"));
    EXPECT_EQ (p.host.commands[0].request.label, "NEW local workspace");
}

TEST (ConnectionRecovery, APendingEngineFolderIsTheHintWhateverTheCandidateSays)
{
    Flows f;
    // The launcher of the candidate would give /opt/orvex. The folder already verified in this
    // session must win over it.
    f.host.view.locatedFolder = juce::File ("/verified/orvex");
    f.r().showEngineFolderMenu (qvtest::oldWorkspace (launcher), "missing");
    f.fake.settle();
    EXPECT_EQ (f.fake.lastEngineHint, juce::File ("/verified/orvex"));

    f.fake.answerMenu (engine_folder_menu_ids::diagnostics);
    EXPECT_EQ (f.host.diagnostics, std::vector<bool> { false });
    EXPECT_FALSE (f.flags().setupDialogOpen);

    // With no engine found the menu must still open, since locating a folder by hand is then the
    // only way on.
    f.fake.engineFolders.clear();
    f.r().showEngineFolderMenu (qvtest::oldWorkspace(), "missing");
    f.fake.settle();
    EXPECT_EQ (f.fake.menus.back().request.size(), 2u) << "only the two fixed items";
}

TEST (ConnectionRecovery, ConfirmationRefusesWhenTheSituationChanged)
{
    Flows f;
    RepairRequest request;
    // Assigns only the RepairCandidate part of the request. The engine folder and the flags belong
    // to the derived type and keep their own values.
    static_cast<RepairCandidate&> (request) = qvtest::oldWorkspace();
    request.engineFolder = orvex;
    for (int answer : { 0, 1 })
    {
        f.r().confirmRepair (request);
        ASSERT_TRUE (f.flags().setupDialogOpen);
        // Pass 0 cancels with no job running, and pass 1 confirms after a job has started. The
        // flag is set once the confirmation is open, so the refusal has to come from the check
        // made on the answer.
        f.host.view.jobActive = answer == 1; // confirmed after a job started
        f.fake.answerAlert (answer);
        EXPECT_TRUE (f.host.commands.empty());
        EXPECT_FALSE (f.flags().setupDialogOpen);
        f.host.view.jobActive = false;
    }
}

TEST (ConnectionRecovery, EngineRelocationConfirmsThenLocates)
{
    // A healthy view, unlike the fixture's default.
    Flows f (qvtest::readyView()); // relocation needs no broken connection
    f.r().locateEngineFolder();
    ASSERT_EQ (f.fake.choosers.size(), 1u);
    EXPECT_EQ (f.fake.choosers[0].request, engineFolderChooser());
    EXPECT_TRUE (f.flags().chooserOpen);
    f.fake.answerChooser (otherOrvex);
    EXPECT_FALSE (f.flags().chooserOpen);
    ASSERT_EQ (f.lastAlert(), relocationConfirmation (otherOrvex));
    EXPECT_TRUE (f.flags().setupDialogOpen);

    // Each pass answers the confirmation that is open and opens a new one at its end. The last of
    // these is the one that gets answer 1 below.
    for (int notNow : { 2, 0 }) // Cancel, Back or Escape
    {
        f.fake.answerAlert (notNow);
        EXPECT_TRUE (f.host.commands.empty());
        EXPECT_FALSE (f.flags().setupDialogOpen);
        f.r().confirmEngineRelocation (otherOrvex);
    }
    f.fake.answerAlert (1);
    ASSERT_EQ (f.host.commands.size(), 1u);
    EXPECT_EQ (f.host.commands[0].kind, K::locateEngine);
    EXPECT_EQ (f.host.commands[0].folder, otherOrvex);
    // A repair keeps the interlock until its outcome arrives, but a relocation does not.
    EXPECT_FALSE (f.flags().setupDialogOpen) << "released as soon as the confirmation closes";

    // A chooser answered after verification began shows no confirmation.
    const auto shown = f.fake.alerts.size();
    f.r().locateEngineFolder();
    // Verification begins while the chooser is open, so the folder arrives too late to be
    // confirmed. The count taken above must not grow.
    f.host.view.verifying = true;
    f.fake.answerChooser (otherOrvex);
    EXPECT_EQ (f.fake.alerts.size(), shown);
    f.host.view.verifying = false;

    // The locate outcome.
    auto after = f.host.view;
    // Locating has a counter of its own, separate from the repair counter, so the two outcomes
    // cannot be taken for each other.
    after.locateCounter = 1;
    after.locateMessage = "ORVEX verified. Choose your original state and Library, or explicitly create a new workspace. No saved paths changed.";
    f.r().sessionViewChanged (after);
    f.fake.settle();
    EXPECT_EQ (f.lastAlert(), locateResultAlert (after.locateMessage));
}

TEST (ConnectionRecovery, LibraryChoiceOnAHealthyConnectionOnlyOpensTheCurrentOne)
{
    for (bool available : { true, false })
    {
        Flows f (qvtest::readyView());
        f.fake.saved.valid = true;
        f.fake.saved.libraryAvailable = available;
        // A healthy connection is shown but not changed, so the only effect allowed is opening
        // this folder, and only when it is available.
        f.fake.saved.libraryRoot = juce::File ("/saved/library");
        f.r().showLibraryChoice();
        f.fake.settle();
        ASSERT_EQ (f.lastAlert(), currentLibraryAlert());
        EXPECT_FALSE (f.flags().setupDialogOpen);
        f.fake.answerAlert (1);
        EXPECT_EQ (f.fake.openedFolders, available ? std::vector<juce::File> { f.fake.saved.libraryRoot } : std::vector<juce::File> {});
        f.r().showLibraryChoice();
        f.fake.settle();
        f.fake.answerAlert (0);
        // Dismissing the second alert adds nothing: the size stays at 1 from the first pass
        // through the alert, or at 0 when the Library was unavailable.
        EXPECT_EQ (f.fake.openedFolders.size(), available ? 1u : 0u);
        EXPECT_TRUE (f.fake.choosers.empty());
        EXPECT_TRUE (f.host.commands.empty());
    }
}

TEST (ConnectionRecovery, LibraryChoiceWithAUsableStateFolderAsksOnlyForTheLibrary)
{
    Flows f;
    f.fake.saved.valid = f.fake.saved.stateFolderAvailable = f.fake.saved.stateFolderWritable = true;
    f.fake.saved.stateDirectory = juce::File ("/saved/state");
    // This saved Library is not among the fake's folders, while the Library folder inside the
    // saved state folder is. The chooser must therefore start in the second one.
    f.fake.saved.libraryRoot = juce::File ("/saved/gone");
    f.fake.folders.push_back (juce::File ("/saved/state/Library"));
    f.r().showLibraryChoice();
    f.fake.settle();
    ASSERT_EQ (f.fake.choosers.size(), 1u);
    EXPECT_EQ (f.fake.choosers[0].request.title, "Choose the original local QUORVANE Library (not the ORVEX engine folder)");
    EXPECT_EQ (f.fake.choosers[0].request.initialFolder, juce::File ("/saved/state/Library"));
    f.fake.answerChooser (juce::File());
    EXPECT_EQ (f.flags(), SetupInterlock());
    EXPECT_TRUE (f.fake.menus.empty());

    // Without a usable saved state folder the state chooser comes first.
    f.fake.saved.stateFolderWritable = false;
    // Losing write access alone is enough to make the saved state folder unusable, although it is
    // still valid and available.
    f.r().showLibraryChoice();
    f.fake.settle();
    ASSERT_EQ (f.fake.choosers.size(), 2u);
    EXPECT_EQ (f.fake.choosers[1].request.title, "Choose your original QUORVANE state folder");
}

TEST (ConnectionRecovery, SettingsActionsReachTheirFlows)
{
    Flows f;
    // False means that the action is not one for this class and is left to the caller. The other
    // kinds return true.
    EXPECT_FALSE (f.r().handleSettingsAction ({ SettingsAction::Kind::applyAppearance, {}, {}, true }));
    EXPECT_FALSE (f.r().handleSettingsAction ({ SettingsAction::Kind::showQuickStart, {}, {}, false }));
    EXPECT_TRUE (f.r().handleSettingsAction ({ SettingsAction::Kind::showDiagnostics, {}, {}, false }));
    EXPECT_EQ (f.host.diagnostics, std::vector<bool> { false });
    EXPECT_TRUE (f.r().handleSettingsAction ({ SettingsAction::Kind::openFolder, {}, juce::File ("/lib"), false }));
    EXPECT_EQ (f.fake.openedFolders, std::vector<juce::File> { juce::File ("/lib") });
    EXPECT_TRUE (f.r().handleSettingsAction ({ SettingsAction::Kind::connect, {}, {}, false }));
    EXPECT_EQ (f.host.commands.size(), 1u);

    EXPECT_TRUE (f.r().handleSettingsAction ({ SettingsAction::Kind::openConnectionRecovery, {}, {}, false }));
    EXPECT_EQ (f.lastAlertTitle(), "Recover saved connection");
    // Each dialog, menu or chooser is answered before the next action. Left open, it would hold
    // the interlock and the next flow would be refused.
    f.fake.answerAlert (0);
    f.r().handleSettingsAction ({ SettingsAction::Kind::showRecoveryMenu, {}, {}, false });
    f.fake.settle();
    EXPECT_EQ (f.fake.menus.size(), 1u);
    f.fake.answerMenu (0);
    f.r().handleSettingsAction ({ SettingsAction::Kind::chooseEngineFolder, {}, {}, false });
    EXPECT_EQ (f.fake.choosers.back().request, engineFolderChooser());
    f.fake.answerChooser (juce::File());
    f.r().handleSettingsAction ({ SettingsAction::Kind::changeLibrary, {}, {}, false });
    f.fake.settle();
    // The engine chooser was the first. With no usable saved connection, this action asks for a
    // folder as well.
    EXPECT_EQ (f.fake.choosers.size(), 2u);
}

TEST (ConnectionRecovery, AnswersAfterTheWorkspaceIsGoneDoNothing)
{
    // Each way a flow can be waiting: an alert, a menu, a chooser, file work, a posted step.
    using Open = std::function<void (Flows&)>;
    // Each entry leaves a flow waiting in a different place. The object is then destroyed, and the
    // late answer must find that it is gone instead of using freed memory.
    const std::pair<const char*, Open> waits[] = {
        { "recover dialog", [] (Flows& f) { f.r().showConnectionRecovery(); } },
        { "confirmation",
          [] (Flows& f) {
              RepairRequest r;
              r.engineFolder = orvex;
              f.r().confirmRepair (r);
          } },
        { "relocation", [] (Flows& f) { f.r().confirmEngineRelocation (orvex); } },
        { "repair menu", [] (Flows& f) { f.openRepairMenu(); } },
        { "engine menu",
          [] (Flows& f) {
              f.r().showEngineFolderMenu (qvtest::oldWorkspace(), "missing");
              f.fake.settle();
          } },
        { "engine chooser", [] (Flows& f) { f.r().locateEngineFolder(); } },
        { "file work", [] (Flows& f) { f.r().showRepairMenu(); } },
        { "posted step",
          [] (Flows& f) {
              f.r().chooseOriginalStateFolder ("missing");
              f.fake.settle();
              // Calling the callback directly leaves the next step queued. answerChooser() would
              // run it before the object is destroyed, and this case would then test nothing.
              f.fake.choosers.back().answer (juce::File ("/chosen"));
              f.fake.choosers.back().answer = nullptr;
          } },
        { "repair outcome",
          [] (Flows& f) {
              auto v = f.host.view;
              v.repairCounter = 7;
              f.r().sessionViewChanged (v);
          } },
    };
    for (const auto& [name, open] : waits)
    {
        Flows f;
        open (f);
        // The counts are taken while the flow waits, so the comparison at the end shows only what
        // the late answers added.
        const auto alerts = f.fake.alerts.size(), menus = f.fake.menus.size(), choosers = f.fake.choosers.size();
        f.recovery.reset();
        // Entries already answered have an empty callback, and calling an empty std::function
        // would throw, hence the check on each one.
        for (auto& a : f.fake.alerts)
            if (a.answer)
                a.answer (1);
        for (auto& m : f.fake.menus)
            if (m.answer)
                m.answer (1);
        // A real folder is passed because a cancelled chooser would end the chain quietly anyway
        // and prove nothing.
        for (auto& c : f.fake.choosers)
            if (c.answer)
                c.answer (orvex);
        // Runs the file work and posted steps that were queued before the object was destroyed.
        // For several entries in the table this is the late answer itself.
        f.fake.settle();
        EXPECT_TRUE (f.host.commands.empty()) << name;
        EXPECT_TRUE (f.host.diagnostics.empty()) << name;
        EXPECT_EQ (f.fake.alerts.size(), alerts) << name;
        EXPECT_EQ (f.fake.menus.size(), menus) << name;
        EXPECT_EQ (f.fake.choosers.size(), choosers) << name;
    }
}

TEST (ConnectionRecovery, TheMachinesProbesReadTheRuntimeFileBesideTheExecutable)
{
    qvtest::TempDir folder;
    setExecutableFolderOverride (folder.file());
    // Removes the override when the test leaves this scope, including an early return from a
    // failed ASSERT. Being declared after folder, it runs before the temporary folder goes away.
    struct Reset
    {
        ~Reset() { setExecutableFolderOverride ({}); }
    } reset;

    Flows f;
    // Takes the place of the object built by Flows. The lambda is called on the spot to copy the
    // fake services and swap in the real file probes, so the menus and alerts are still recorded.
    f.recovery = std::make_unique<ConnectionRecovery> (f.host, [&] {
        auto s = f.fake.services();
        s.probes = RecoveryProbes::ofThisMachine();
        return s;
    }());
    f.openRepairMenu();
    ASSERT_EQ (f.fake.menus.size(), 1u) << "an absent file: the menu opens";
    f.fake.answerMenu (0);

    // A file over 1 MiB cannot be kept safely.
    juce::MemoryBlock big (2 * 1024 * 1024, true);
    // The block is 2 * 1024 * 1024 = 2,097,152 zero bytes, twice the limit. Its size alone has to
    // make the file count as unreadable.
    ASSERT_TRUE (folder.file().getChildFile ("marrowick-runtime.json").replaceWithData (big.getData(), big.getSize()));
    f.openRepairMenu();
    EXPECT_EQ (f.lastAlert(), unreadableConnectionAlert());
    // Still the one menu from the scan without a file. The oversized file led to the alert in
    // place of a second menu.
    EXPECT_EQ (f.fake.menus.size(), 1u);
}
