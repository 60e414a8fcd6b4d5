// The connection recovery on the workbench: the settings entries, the engine button and the setup
// button lead through the real alerts and pop-up menus and the answered folder choosers to the
// command the session carries out, on a real session whose engine setup the test answers.
#include "RecoveryDriving.h"
#include "WorkbenchWindow.h"

#include "engine/ConnectionDiagnostics.h"
#include "session/SessionEngineSetup.h"
#include "session/SessionStorage.h"
#include "support/MessagePump.h"
#include "support/TempDir.h"
#include "visual/Palette.h"
#include "visual/VisualTestSupport.h"
#include "visual/display/ShellDisplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using namespace std::chrono_literals;
using namespace marrowick;
using namespace marrowick::visual;
using qvtest::pressAlertButton;
using qvtest::waitForAlert;

namespace
{
const juce::File savedState ("/old/state");
const juce::File knownEngine ("/opt/orvex");
const char* repairedText = "Connection repaired. Close and reopen QUORVANE to use the verified workspace. Existing sounds and "
                           "LAB projects were not moved or deleted.";

// The engine setup as the session sees it: a saved connection whose state folder is gone, every
// folder the user picks verified as an installation, and a repair that succeeds; what the session
// asked of it is noted.
struct RecordingSetup : SessionEngineSetup
{
    RecordingSetup()
    {
        file.exists = file.valid = file.launcherFound = true;
        file.launcherPath = knownEngine.getChildFile ("launcher/launcher.exe");
        file.stateDirectory = savedState;
        file.libraryRoot = savedState.getChildFile ("Library");
        file.message = runtime_connection_messages::stateUnavailable;
        verified.launcher = file.launcherPath;
        verified.engineFolder = knownEngine;
    }

    RuntimeConnection readRuntimeConnection() override
    {
        std::lock_guard<std::mutex> g (lock);
        ++reads;
        return file;
    }
    EngineLocation findEngineInstallation (const CancelCheck&) override { return {}; }
    EngineLocation verifyEngineFolder (const juce::File& folder, const CancelCheck&, bool chosenByUser) override
    {
        std::lock_guard<std::mutex> g (lock);
        if (chosenByUser)
            userFolders.push_back (folder);
        return verified;
    }
    juce::File engineFolderFromLauncher (const juce::File& launcher) override { return launcher.getParentDirectory().getParentDirectory(); }
    juce::Result checkEngineConfiguration (const EngineLocation&, const juce::File&, const juce::File&, bool) override
    {
        return juce::Result::ok();
    }
    LaunchResult launchEngine (const EngineLocation&, const juce::String&, const CancelCheck&) override { return {}; }
    Outcome<EngineDiscovery> readEngineDiscovery (const juce::File&) override
    {
        return Outcome<EngineDiscovery>::failure ("No engine in this test.");
    }
    RepairOutcome repairSavedConnection (const RepairChoice& choice, const EngineLocation&) override
    {
        std::lock_guard<std::mutex> g (lock);
        repairs.push_back (choice);
        return { true, repairedText };
    }

    int readCount()
    {
        std::lock_guard<std::mutex> g (lock);
        return reads;
    }
    std::vector<juce::File> chosenFolders()
    {
        std::lock_guard<std::mutex> g (lock);
        return userFolders;
    }
    std::vector<RepairChoice> repairChoices()
    {
        std::lock_guard<std::mutex> g (lock);
        return repairs;
    }

    std::mutex lock;
    RuntimeConnection file;
    EngineLocation verified;
    int reads = 0;
    std::vector<juce::File> userFolders;
    std::vector<RepairChoice> repairs;
};

struct NoSavedSession : SessionStorage
{
    bool sessionFileExists (const juce::File&) override { return false; }
    juce::Result save (const juce::File&, const SessionView&, const SessionJobRecord&, const juce::var&) override
    {
        return juce::Result::ok();
    }
    RestoreNotice restore (const juce::File&, bool, SessionView&, SessionJobRecord&, juce::var&) override { return {}; }
};

// A workbench in its window with a real session on the recording setup; the recovery's file work
// answered (no runtime file beside the program, the saved connection as the setup tells it, one
// known installation folder), the choosers answered by the test.
struct RecoveryBench
{
    explicit RecoveryBench (Theme theme = Theme::light)
    {
        exeFolder.createDirectory();
        setExecutableFolderOverride (exeFolder);
        WorkbenchServices s;
        s.makeSession = [setup = setup] (SessionController::Listener listener, bool firstRun) {
            auto env = SessionEnvironment::fromProcess (setup, std::make_shared<NoSavedSession>());
            env.stateFolderOverride = env.launcherPathOverride = {};
            return std::make_unique<SessionController> (std::move (listener), firstRun, true, std::move (env));
        };
        s.runInBackground = [pool = pool] (std::function<void()> job) { pool->addJob (std::move (job)); };
        s.reducedMotion = [] { return true; };
        s.diagnosticsReport = [] (bool showLocalPaths, const SessionView& v) {
            return connectionDiagnosticsReport (showLocalPaths, v.connection.engineVerified, v.connected, v.ready, "test");
        };
        s.folders = folders;
        s.environment = [] (const char*) { return juce::String(); };
        RecoveryProbes probes;
        probes.fingerprint = [] { return juce::String ("missing"); };
        probes.candidates = [] { return std::vector<RepairCandidate>(); };
        probes.savedConnection = [] {
            SavedConnection saved;
            saved.fileExists = saved.valid = saved.launcherAvailable = true;
            saved.launcherPath = knownEngine.getChildFile ("launcher/launcher.exe");
            saved.stateDirectory = savedState;
            saved.libraryRoot = savedState.getChildFile ("Library");
            return saved;
        };
        probes.engineFolders = [] (const juce::File&) { return juce::Array<juce::File> { knownEngine }; };
        probes.isFolder = [this] (const juce::File& f) { return f == knownEngine || f == documents; };
        probes.documents = [this] { return documents; };
        probes.freeWorkspaceFolder = [] (const juce::File& parent) { return parent.getChildFile ("QUORVANE Workspace"); };
        s.recoveryProbes = probes;
        w = std::make_unique<qvtest::WorkbenchWindow> (theme, std::move (s));
        focus();
        // The session's check found the saved state folder gone; the cover has ended.
        EXPECT_TRUE (qvtest::pumpMessagesUntil ([this] {
            return storageBlocked (view()) && ! bench().overlayActive() && view().recoveryMessage.isNotEmpty();
        }, 20s)) << view().statusLine;
    }

    ~RecoveryBench()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        while (auto* alert = qvtest::currentModalAlert())
            alert->exitModalState (0);
        qvtest::pumpMessagesFor (50ms);
        if (w != nullptr)
            w->close();
        pool->removeAllJobs (true, 5000);
        setExecutableFolderOverride ({});
    }

    Workbench& bench() { return w->workbench(); }
    const SessionView& view() { return bench().sessionView(); }
    const SetupInterlock& flags() { return bench().connectionRecovery().interlock(); }

    // A pop-up menu stays open only while the program's window has the focus.
    void focus()
    {
        qvtest::pumpMessagesUntil ([this] {
            w->window->toFront (true);
            auto* peer = w->window->getPeer();
            return peer != nullptr && peer->isFocused();
        }, 10s);
    }

    void waitForChooser (const juce::String& title)
    {
        EXPECT_TRUE (qvtest::pumpMessagesUntil ([this] { return folders->waiting(); }, 10s)) << title;
        EXPECT_EQ (folders->titles.isEmpty() ? juce::String() : folders->titles[folders->titles.size() - 1], title);
    }

    // Until the background jobs queued so far have run and the messages posted so far, theirs as
    // well, have been delivered: a step the recovery had still to take would have been taken.
    bool settle()
    {
        auto ran = std::make_shared<std::atomic<bool>> (false); // shared: the job may run after a wait that gave up
        pool->addJob ([ran] { *ran = true; }); // one thread: it runs after the jobs queued before it
        return qvtest::pumpMessagesUntil ([&] { return ran->load(); }, 10s) && qvtest::pumpPostedMessages();
    }

    // The items of the next pop-up menu; the one of `text` is then chosen.
    juce::StringArray choose (const juce::String& text)
    {
        auto* menu = qvtest::waitForPopupMenu();
        if (menu == nullptr)
            return {};
        const auto items = qvtest::popupMenuItems (*menu);
        EXPECT_TRUE (qvtest::chooseFromPopupMenu (*menu, text)) << text;
        return items;
    }

    qvtest::TempDir temp;
    juce::File exeFolder = temp / "exe";
    juce::File documents = temp / "Documents";
    std::shared_ptr<RecordingSetup> setup = std::make_shared<RecordingSetup>();
    std::shared_ptr<qvtest::AnsweredFolderService> folders = std::make_shared<qvtest::AnsweredFolderService>();
    std::shared_ptr<juce::ThreadPool> pool = std::make_shared<juce::ThreadPool> (1);
    std::unique_ptr<qvtest::WorkbenchWindow> w;
};
} // namespace

TEST (WorkbenchRecovery, RepairEntryLeadsThroughTheChoosersToTheRepairTheSessionCarriesOut)
{
    RecoveryBench b;
    const juce::File movedState ("/mnt/moved/state"), movedLibrary ("/mnt/moved/state/Library");

    // "Repair saved connection...": no candidate, so the menu holds only the fixed items.
    b.bench().settingsMenuAction (18);
    EXPECT_EQ (b.choose ("Choose existing state and Library folders..."),
               (juce::StringArray { "Locate / choose Library...", "Choose existing state and Library folders...",
                                    "Create folder automatically...", "Choose a different new folder...", "Diagnostics..." }));
    b.waitForChooser ("Choose your original QUORVANE state folder");
    EXPECT_EQ (b.folders->starts.back(), b.documents) << "the saved state folder is gone";
    EXPECT_TRUE (b.flags().chooserOpen);
    b.folders->answer (movedState);
    EXPECT_FALSE (b.flags().chooserOpen);
    b.waitForChooser ("Choose the original local QUORVANE Library (not the ORVEX engine folder)");
    b.folders->answer (movedLibrary);

    // The engine folder menu: the known installation, then the chooser and Diagnostics.
    EXPECT_EQ (b.choose (knownEngine.getFullPathName()),
               (juce::StringArray { knownEngine.getFullPathName(), "Locate installed ORVEX folder...", "Diagnostics..." }));
    auto* confirm = waitForAlert ("Repair existing connection?");
    ASSERT_NE (confirm, nullptr);
    EXPECT_TRUE (confirm->messageText().contains ("State: " + movedState.getFullPathName()));
    EXPECT_TRUE (confirm->messageText().contains ("ORVEX: " + knownEngine.getFullPathName()));
    EXPECT_TRUE (b.setup->repairChoices().empty()) << "nothing before the confirmation";
    pressAlertButton (*confirm, 0); // "Verify and repair"

    auto* result = waitForAlert ("Connection repaired - restart QUORVANE");
    ASSERT_NE (result, nullptr);
    EXPECT_EQ (result->messageText(), repairedText);
    const auto repairs = b.setup->repairChoices();
    ASSERT_EQ (repairs.size(), 1u);
    EXPECT_EQ (repairs[0].stateDirectory, movedState);
    EXPECT_EQ (repairs[0].libraryRoot, movedLibrary);
    EXPECT_EQ (repairs[0].engineFolder, knownEngine);
    EXPECT_EQ (repairs[0].expectedFingerprint, "missing");
    EXPECT_EQ (repairs[0].label, "Existing workspace selected");
    EXPECT_FALSE (repairs[0].createsNewWorkspace);
    EXPECT_FALSE (repairs[0].discardUnsavedChanges);
    EXPECT_FALSE (b.flags().setupDialogOpen);
    pressAlertButton (*result, 0);

    // From now on every setup entry asks for the restart.
    ASSERT_TRUE (b.view().connection.restartRequired);
    for (int entry : { 1, 16, 18 })
    {
        b.bench().settingsMenuAction (entry);
        auto* restart = waitForAlert ("Restart QUORVANE");
        ASSERT_NE (restart, nullptr) << entry;
        EXPECT_EQ (restart->messageText(), repairedText);
        pressAlertButton (*restart, 0);
    }
    EXPECT_EQ (b.setup->repairChoices().size(), 1u);
}

TEST (WorkbenchRecovery, ReconnectRetryLocateAndTheSetupButtonEndInTheirSessionCommands)
{
    RecoveryBench b;

    // "Reconnect sound engine" while the connection needs recovery: the dialog; Retry connects,
    // which reads the saved connection again.
    b.bench().settingsMenuAction (1);
    auto* dialog = waitForAlert ("Recover saved connection");
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->messageText().startsWith (b.view().recoveryMessage + "\n\nRetry checks your saved folders."));
    const int reads = b.setup->readCount();
    pressAlertButton (*dialog, 0);
    EXPECT_FALSE (b.flags().setupDialogOpen);
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return b.setup->readCount() > reads; }, 10s)) << "the connect command";

    // The engine button and the setup button ("Check setup") open the same dialog; Cancel and
    // Escape close it without a command.
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return b.bench().button (WorkbenchControl::setupButton).isShowing(); }, 10s));
    EXPECT_EQ (b.bench().button (WorkbenchControl::setupButton).getButtonText(), "Check setup");
    for (auto control : { WorkbenchControl::engine, WorkbenchControl::setupButton })
    {
        b.bench().button (control).triggerClick();
        auto* again = waitForAlert ("Recover saved connection");
        ASSERT_NE (again, nullptr);
        EXPECT_TRUE (b.flags().setupDialogOpen);
        b.bench().settingsMenuAction (1);
        ASSERT_TRUE (b.settle());
        EXPECT_EQ (qvtest::currentModalAlert(), again) << "no second dialog over the first";
        if (control == WorkbenchControl::engine)
            pressAlertButton (*again, 2);
        else
        {
            static_cast<juce::Component&> (*again).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            qvtest::pumpMessagesUntil ([] { return qvtest::currentModalAlert() == nullptr; }, 10s);
        }
        EXPECT_FALSE (b.flags().setupDialogOpen);
    }

    // "Locate ORVEX...": the chooser, the confirmation, then the session verifies the folder the
    // user chose and says what it found.
    const juce::File moved ("/mnt/moved/ORVEX Engine & Models");
    b.bench().settingsMenuAction (16);
    b.waitForChooser ("Locate the ORVEX Engine & Models installation folder");
    b.folders->answer (moved);
    auto* relocate = waitForAlert ("Use this ORVEX installation?");
    ASSERT_NE (relocate, nullptr);
    EXPECT_TRUE (relocate->messageText().endsWith ("\n\n" + moved.getFullPathName()));
    pressAlertButton (*relocate, 0); // "Verify and reconnect"
    auto* located = waitForAlert ("ORVEX location");
    ASSERT_NE (located, nullptr);
    EXPECT_EQ (b.setup->chosenFolders(), std::vector<juce::File> { moved });
    EXPECT_TRUE (located->messageText().startsWith ("ORVEX verified."));
    EXPECT_EQ (b.view().locatedFolder, knownEngine);
    pressAlertButton (*located, 0);

    // "Locate / choose Library..." with the saved state folder gone: the state folder chooser; a
    // cancelled chooser ends the chain.
    b.bench().settingsMenuAction (19);
    b.waitForChooser ("Choose your original QUORVANE state folder");
    b.folders->answer ({});
    ASSERT_TRUE (b.settle());
    EXPECT_FALSE (b.folders->waiting());
    EXPECT_EQ (qvtest::currentModalAlert(), nullptr);
    EXPECT_FALSE (b.flags().chooserOpen);
    EXPECT_TRUE (b.setup->repairChoices().empty());
}

TEST (WorkbenchRecovery, ADialogOrChooserWhoseWorkbenchIsGoneDoesNothing)
{
    {
        RecoveryBench b;
        b.bench().settingsMenuAction (1);
        auto* dialog = waitForAlert ("Recover saved connection");
        ASSERT_NE (dialog, nullptr);
        juce::Component::SafePointer<StyledAlert> open (dialog);
        b.w->close();
        // The alert outlives its workbench; "Repair connection" there opens no menu.
        ASSERT_NE (open, nullptr);
        pressAlertButton (*open, 1);
        ASSERT_TRUE (b.settle());
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            EXPECT_FALSE (desktop.getComponent (i)->isShowing()) << "nothing left on the screen";
    }
    {
        RecoveryBench b;
        b.bench().settingsMenuAction (16);
        b.waitForChooser ("Locate the ORVEX Engine & Models installation folder");
        b.w->close();
        b.folders->answer (juce::File ("/mnt/moved/orvex"));
        ASSERT_TRUE (b.settle());
        EXPECT_EQ (qvtest::currentModalAlert(), nullptr) << "no confirmation";
        EXPECT_TRUE (b.setup->chosenFolders().empty());
    }
}

TEST (WorkbenchRecovery, RecoveryAndDiagnosticsDialogsOverTheWorkbenchInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        RecoveryBench b (theme);
        const auto name = juce::String (theme == Theme::dark ? "dark" : "light");
        const auto& p = currentPalette();
        const auto probe = [&] (const juce::Image& image, StyledAlert& alert) {
            const auto box = alert.getScreenBounds() - b.w->window->getScreenPosition();
            EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (box.getX() + 8, box.getCentreY()), p[Role::popup], 3));
            EXPECT_GT (qvtest::countPixels (image, box.withHeight (50), p[Role::ink], 30), 30) << "the title";
            // The workbench's backdrop: paper in the dark theme, the light theme's gradient towards its edge colour.
            EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (4, 4), p[theme == Theme::dark ? Role::paper : Role::backdropEdge], 6))
                << "the workbench";
            const auto primary = alert.alertButtons()[0]->getScreenBounds() - b.w->window->getScreenPosition();
            EXPECT_GT (qvtest::countPixels (image, primary, p[Role::orange], 20), primary.getWidth() * primary.getHeight() / 2);
            for (auto* button : alert.alertButtons())
                EXPECT_TRUE (alert.getLocalBounds().contains (button->getBoundsInParent())) << "not clipped";
        };

        b.bench().settingsMenuAction (1);
        auto* dialog = waitForAlert ("Recover saved connection");
        ASSERT_NE (dialog, nullptr);
        qvtest::pumpMessagesFor (100ms);
        auto image = qvtest::snapshotWithOverlay (*b.w->window, *dialog);
        qvtest::saveScreenshot (image, "workbench-recovery-dialog-" + name);
        probe (image, *dialog);
        pressAlertButton (*dialog, 2);

        // The safe report: nothing of this machine's folders.
        b.bench().settingsMenuAction (17);
        auto* report = waitForAlert ("QUORVANE Diagnostics");
        ASSERT_NE (report, nullptr);
        EXPECT_TRUE (report->messageText().isNotEmpty());
        EXPECT_FALSE (report->messageText().contains (b.temp.path()));
        qvtest::pumpMessagesFor (100ms);
        image = qvtest::snapshotWithOverlay (*b.w->window, *report);
        qvtest::saveScreenshot (image, "workbench-diagnostics-" + name);
        probe (image, *report);
        pressAlertButton (*report, 2);
    }
}

TEST (WorkbenchRecovery, ANewWorkspaceInAChosenParentEndsInARepairThatCreatesIt)
{
    RecoveryBench b;
    const juce::File parent ("/home/user/Sounds");

    // No local application data folder here: the user is asked to choose one.
    b.bench().settingsMenuAction (18);
    b.choose ("Create folder automatically...");
    auto* choose = waitForAlert ("Choose a folder");
    ASSERT_NE (choose, nullptr);
    pressAlertButton (*choose, 0);
    b.waitForChooser ("Choose a parent folder for a NEW local QUORVANE workspace");
    EXPECT_EQ (b.folders->starts.back(), b.documents);
    b.folders->answer (parent);

    b.choose (knownEngine.getFullPathName());
    auto* confirm = waitForAlert ("Create new local workspace?");
    ASSERT_NE (confirm, nullptr);
    ASSERT_EQ (confirm->alertButtons().size(), 2);
    EXPECT_EQ (confirm->alertButtons()[0]->getButtonText(), "Create folder automatically");
    pressAlertButton (*confirm, 0);
    ASSERT_NE (waitForAlert ("Connection repaired - restart QUORVANE"), nullptr);

    const auto repairs = b.setup->repairChoices();
    ASSERT_EQ (repairs.size(), 1u);
    EXPECT_TRUE (repairs[0].createsNewWorkspace);
    EXPECT_EQ (repairs[0].label, "NEW local workspace");
    EXPECT_EQ (repairs[0].stateDirectory, parent.getChildFile ("QUORVANE Workspace"));
    EXPECT_EQ (repairs[0].libraryRoot, parent.getChildFile ("QUORVANE Workspace/Library"));
    EXPECT_EQ (repairs[0].launcherPath, knownEngine.getChildFile ("launcher/launcher.exe"));
}
