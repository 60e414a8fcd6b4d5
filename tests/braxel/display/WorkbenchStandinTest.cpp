// The workbench end to end: the real session controller in this process starts the stand-in
// engine through its launcher; the user's typing and GENERATE's click make sounds that reach the
// session view and the result tiles.
#include "RecoveryDriving.h"
#include "StandinWorkbench.h"

#include "braxel/WorkbenchRealParts.h"
#include "engine/RuntimeConnection.h"
#include "support/MessagePump.h"
#include "support/SilentAudioDevice.h"
#include "support/WorkbenchPlainParts.h"
#include "visual/VisualTestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using marrowick::WorkbenchControl;

TEST (WorkbenchStandin, TypedPromptAndGenerateGiveSoundsInTheViewAndTheResultTiles)
{
    qvtest::StandinWorkbench s;
    // Built in this order, the session last.
    const std::vector<std::string> built { "waveforms built", "preview built", "lab built", "session built" };
    // Waiting for four events also keeps the range below valid, as it reads begin() + 4. More may
    // have been logged by then, so only the first four are compared.
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return s.log->events().size() >= 4; }, 10s));
    // A copy of the list, so that both iterators below come from the same container.
    const auto events = s.log->events();
    EXPECT_EQ (std::vector<std::string> (events.begin(), events.begin() + 4), built);

    s.readyToGenerate ("dark kick");
    s.clickGenerate();
    // Both halves are needed: no job is active before the click has taken effect either, and a
    // count of four alone would not show that the job has ended.
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! s.view().jobActive && s.view().braxelResults.size() == 4; }, 90s))
        << s.view().statusLine << " / " << s.view().userMessage;
    EXPECT_EQ (s.view().jobState, "succeeded");
    EXPECT_EQ (s.view().prompt, "dark kick");
    for (int i = 0; i < 4; ++i)
    {
        // The cast is to a reference, so a tile of another type throws and fails the test instead
        // of giving a null pointer.
        auto& tile = dynamic_cast<qvtest::PlainSoundTile&> (s.bench().resultTile (i));
        EXPECT_TRUE (tile.isVisible());
        EXPECT_EQ (tile.shownTitle(), s.view().braxelResults[(size_t) i].title);
        EXPECT_TRUE (s.view().braxelResults[(size_t) i].cached);
    }
    EXPECT_TRUE (s.bench().button (WorkbenchControl::generate).isEnabled()) << "another generation may start";
    qvtest::pumpMessagesFor (200ms);
    qvtest::saveScreenshot (s.w->snapshot(), "workbench-standin-results-light");
}

// The session saves first, then the lab, the waveforms and the preview go. This is not simply the
// building order reversed: the waveforms are built before the preview and also go before it.
TEST (WorkbenchStandin, ClosingDuringAGenerationLetsTheSessionSaveBeforeThePartsGo)
{
    qvtest::StandinWorkbench s;
    s.readyToGenerate ("long metallic riser");
    s.clickGenerate();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return s.view().jobActive; }, 30s));
    // An edit the session has only queued when the window closes.
    s.bench().promptEditor().insertTextAtCaret (" with grit");
    // This waits for the workbench's own composer, not for the session's view, so the window can
    // close before the session has published the edit.
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return s.bench().generationFlow().composer.prompt.endsWith ("grit"); }, 5s));
    s.log->add ("closing");
    s.w->close();

    // The searches below start at this mark, so a save made earlier, while the generation ran, is
    // not taken for the one made on closing.
    const int closing = s.log->find ("closing");
    const int saved = s.log->find ("session saved", closing);
    const int lab = s.log->find ("lab gone", closing);
    const int waveforms = s.log->find ("waveforms gone", closing);
    const int preview = s.log->find ("preview gone", closing);
    ASSERT_GE (saved, 0) << "the session saved while it ended";
    // These comparisons also catch an event that was never logged: its negative index cannot be
    // greater than the one before it in the chain.
    EXPECT_LT (saved, lab);
    EXPECT_LT (lab, waveforms);
    EXPECT_LT (waveforms, preview);
    // The file must hold the typed prompt together with the late edit, which shows that the queued
    // change was written and not just the prompt the job started with.
    EXPECT_TRUE (s.stateFolder.getChildFile ("session.json").loadFileAsString().contains ("long metallic riser with grit"));
}

namespace
{
// A user's saved connection beside the program, as an installed program has it (no developer
// overrides): the workspace it names was moved away since, the installation is the stand-in.
struct MovedWorkspace
{
    // Members are initialised in the order they are declared, and the paths and environment values
    // below are built from this one, so it must stay first. Being first it is also destroyed last,
    // after the environment settings that point into its folders.
    qvtest::LaunchableInstallation engine;
    juce::File exeFolder = engine.temp / "exe";
    juce::File runtimeFile = exeFolder.getChildFile ("marrowick-runtime.json");
    juce::File savedState = engine.temp / "Workspace";
    juce::File movedState = engine.temp / "Moved/Workspace";
    juce::File movedLibrary = movedState.getChildFile ("Library");
    juce::File launcher = engine.folder.getChildFile ("launcher/launcher.exe");
    // The raw text pointer belongs to a temporary string that lives only until this initialiser
    // ends, so the value has to be taken during the constructor. The same goes for the other
    // settings built from a path.
    qvtest::ScopedEnvironment localAppData { "LOCALAPPDATA", engine.localAppData.getFullPathName().toRawUTF8() };
    qvtest::ScopedEnvironment runtime { "XDG_RUNTIME_DIR", (engine.temp / "xdg-runtime").getFullPathName().toRawUTF8() };
    // The lambda creates the folder before its path goes into TMPDIR, so the variable names a
    // folder that exists from the start.
    qvtest::ScopedEnvironment tmp { "TMPDIR", [this] {
        (engine.temp / "tmp").createDirectory();
        return (engine.temp / "tmp").getFullPathName();
    }().toRawUTF8() };
    qvtest::ScopedEnvironment faults { "ORVEX_STANDIN_FAULTS", "idleSec=30" };
    qvtest::ScopedEnvironment noStateOverride { "MW_CLIENT_STATE_DIR", nullptr };
    qvtest::ScopedEnvironment noLauncherOverride { "MW_LAUNCHER_PATH", nullptr };
    qvtest::ScopedEnvironment labRoot { "MW_LAB_ROOT", (engine.temp / "lab").getFullPathName().toRawUTF8() };
    // The recovery test compares the moved file with this text as a whole, then expects the prompt
    // "rain on tin" in the restarted session. A change here must keep both in step.
    juce::String sessionText = "{\"schemaVersion\": 1, \"prompt\": \"rain on tin\", \"durationSec\": 2.0, \"variants\": 2, "
                               "\"selectedId\": \"\", \"jobId\": \"\"}";
    juce::String keptSound = "not really a wave, but the user's";

    // The workspace is first filled at its old place, then the connection file is written with the
    // old paths, and only then does the folder move. The file thus names a state folder and a
    // Library that are no longer there.
    MovedWorkspace()
    {
        savedState.getChildFile ("Library/kept").createDirectory();
        savedState.getChildFile ("session.json").replaceWithText (sessionText);
        savedState.getChildFile ("Library/kept/rain.wav").replaceWithText (keptSound);
        exeFolder.createDirectory();
        auto o = juce::DynamicObject::Ptr (new juce::DynamicObject());
        o->setProperty ("schemaVersion", 1);
        o->setProperty ("launcherPath", launcher.getFullPathName());
        o->setProperty ("stateDirectory", savedState.getFullPathName());
        o->setProperty ("libraryRoot", savedState.getChildFile ("Library").getFullPathName());
        o->setProperty ("existingLibrary", true);
        runtimeFile.replaceWithText (juce::JSON::toString (juce::var (o.get())));
        // Only the parent is created. The move itself brings the "Workspace" folder into being
        // under its new parent.
        movedState.getParentDirectory().createDirectory();
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // move throws. The destructor does not run in that case, which is why the executable
        // folder override is set only after this point.
        if (! savedState.moveFileTo (movedState))
            throw std::runtime_error ("the workspace could not be moved");
        marrowick::setExecutableFolderOverride (exeFolder);
    }
    // The override applies to the whole process and would reach later tests if it stayed. This
    // body runs before any member is destroyed, so the installation and the environment settings
    // are still in place for the second call.
    ~MovedWorkspace()
    {
        marrowick::setExecutableFolderOverride ({});
        engine.rememberEngine();
    }
};
} // namespace

TEST (WorkbenchStandin, MovedSavedFoldersAreFoundAgainThroughTheRecoveryDialog)
{
    using qvtest::pressAlertButton;
    using qvtest::waitForAlert;
    // Declared before the window, so that the window goes first even when an ASSERT leaves the
    // test early, while the folders and environment still stand.
    MovedWorkspace moved;
    auto log = std::make_shared<qvtest::EventLog>();
    auto pool = std::make_shared<juce::ThreadPool> (1);
    auto folders = std::make_shared<qvtest::AnsweredFolderService>();
    // Each window takes a set of services of its own, so the set is made anew per call. The log,
    // the pool and the folder service are shared by the first window and the restarted one.
    auto services = [&] {
        auto s = qvtest::realSessionServices (log, pool);
        s.folders = folders;
        return s;
    };
    auto w = std::make_unique<qvtest::WorkbenchWindow> (marrowick::visual::Theme::light, services());
    auto& bench = w->workbench();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
        // The window is brought forward on each pass until it has the focus, because a pop-up menu
        // of a window without the focus closes at once.
        w->window->toFront (true);
        return ! bench.overlayActive() && marrowick::storageBlocked (bench.sessionView()) && w->window->getPeer()->isFocused();
    }, 60s)) << bench.sessionView().statusLine;

    // The engine button leads to the dialog; "Repair connection" to the repair menu.
    bench.button (WorkbenchControl::engine).triggerClick();
    auto* dialog = waitForAlert ("Recover saved connection");
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->messageText().startsWith (marrowick::runtime_connection_messages::stateUnavailable));
    pressAlertButton (*dialog, 1);
    auto* menu = qvtest::waitForPopupMenu();
    ASSERT_NE (menu, nullptr);
    ASSERT_TRUE (qvtest::chooseFromPopupMenu (*menu, "Choose existing state and Library folders..."));

    // The user points at the moved folders, then at the installation the menu knows.
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return folders->waiting(); }, 10s));
    EXPECT_EQ (folders->titles.joinIntoString ("|"), "Choose your original QUORVANE state folder");
    folders->answer (moved.movedState);
    // The first chooser has been answered, so a service that waits again means the second chooser,
    // the one for the Library, is open.
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return folders->waiting(); }, 10s));
    EXPECT_EQ (folders->starts.back(), moved.movedLibrary) << "the Library inside the chosen state folder";
    folders->answer (moved.movedLibrary);
    // The first menu closed with its choice, so the pointer is fetched anew for the menu that
    // lists the installations.
    menu = qvtest::waitForPopupMenu();
    ASSERT_NE (menu, nullptr);
    ASSERT_TRUE (qvtest::chooseFromPopupMenu (*menu, moved.engine.folder.getFullPathName())) << qvtest::popupMenuItems (*menu).joinIntoString ("|");

    auto* confirm = waitForAlert ("Repair existing connection?");
    ASSERT_NE (confirm, nullptr);
    EXPECT_TRUE (confirm->messageText().contains ("Local Library: " + moved.movedLibrary.getFullPathName()));
    pressAlertButton (*confirm, 0);
    auto* result = waitForAlert ("Connection repaired - restart QUORVANE", 60s);
    ASSERT_NE (result, nullptr) << bench.sessionView().repairMessage;
    pressAlertButton (*result, 0);

    // The saved connection names the moved folders; nothing of the user's was changed.
    const auto saved = marrowick::readSavedConnection (moved.runtimeFile);
    EXPECT_TRUE (saved.usable) << saved.message;
    EXPECT_EQ (saved.stateDirectory, moved.movedState);
    EXPECT_EQ (saved.libraryRoot, moved.movedLibrary);
    EXPECT_EQ (moved.movedState.getChildFile ("session.json").loadFileAsString(), moved.sessionText);
    EXPECT_EQ (moved.movedLibrary.getChildFile ("kept/rain.wav").loadFileAsString(), moved.keptSound);
    EXPECT_FALSE (moved.savedState.exists()) << "no empty workspace made at the old place";

    // Restarted, the program connects through the repaired connection.
    w.reset();
    // The old window was released first on purpose: make_unique builds the new one before the
    // assignment, so without the reset two sessions would be alive at once. The reference bench is
    // no longer valid from there on.
    w = std::make_unique<qvtest::WorkbenchWindow> (marrowick::visual::Theme::light, services());
    auto& restarted = w->workbench();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return restarted.sessionView().ready; }, 120s))
        << restarted.sessionView().statusLine << " / " << restarted.sessionView().userMessage;
    moved.engine.rememberEngine();
    EXPECT_FALSE (marrowick::storageBlocked (restarted.sessionView()));
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! restarted.overlayActive(); }, 30s));
    EXPECT_EQ (restarted.button (WorkbenchControl::engine).getButtonText(), "ENGINE READY");
    EXPECT_EQ (restarted.sessionView().prompt, "rain on tin") << "the moved workspace's session";
    w.reset();
    // The window has to be gone before this, so that it can add no more work. Running jobs are
    // then asked to stop and given up to 5000 ms to finish.
    pool->removeAllJobs (true, 5000);
}

// The sounds a generation gives show their waveforms on the tiles, from the session's sound cache;
// a click on a tile plays that sound's cached file.
TEST (WorkbenchStandin, GeneratedSoundsShowTheirWaveformsAndPlayWhenChosen)
{
    qvtest::StandinWorkbench s ([] (marrowick::WorkbenchServices& services) {
        // The parts are emptied before the real preview parts are put in. The cast to
        // WorkbenchSoundTile below depends on this exchange; the plain tiles of the first test
        // would make it throw.
        services.parts = {};
        marrowick::useRealPreviewParts (services.parts, { false, {} });
    });
    s.readyToGenerate ("glassy pluck");
    s.clickGenerate();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! s.view().jobActive && s.view().braxelResults.size() == 4; }, 90s))
        << s.view().statusLine << " / " << s.view().userMessage;
    // The return type is spelled out because a plain lambda would drop the reference and try to
    // copy the tile.
    const auto tile = [&] (int i) -> marrowick::SoundTile& {
        return dynamic_cast<marrowick::WorkbenchSoundTile&> (s.bench().resultTile (i)).tile();
    };
    // The thumbnails may come after the job has ended, so the end of the job is not enough. Once
    // this has passed, the pointers read in the loop below are not null.
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
        for (int i = 0; i < 4; ++i)
            if (tile (i).thumbnail() == nullptr)
                return false;
        return true;
    }, 30s)) << "every result's thumbnail";
    for (int i = 0; i < 4; ++i)
    {
        const auto& sound = s.view().braxelResults[(size_t) i];
        EXPECT_EQ (tile (i).sound().artifactId, sound.artifactId);
        EXPECT_EQ (tile (i).thumbnail()->size(), 72u);
        EXPECT_GT (*std::max_element (tile (i).thumbnail()->begin(), tile (i).thumbnail()->end()), 0.0f) << "not silent";
    }
    qvtest::pumpMessagesFor (200ms);
    qvtest::saveScreenshot (s.w->snapshot(), "workbench-standin-waveforms-light");

    // A copy, as new views arrive while messages are pumped and the list this sound came from may
    // be replaced.
    const auto chosen = s.view().braxelResults[2];
    auto& preview = s.bench().previewPlayer();
    ASSERT_TRUE (qvtest::openSilentOutput (*preview.deviceManager()));  // the preview plays only on a device
    tile (2).triggerClick();
    // The key alone could match before the file has loaded; a length above 0 shows that there is
    // sound to play.
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return preview.key() == chosen.artifactId && preview.lengthSec() > 0.0; }, 20s))
        << "the session confirms the choice and the preview loads it";
    EXPECT_EQ (s.view().selectedId, chosen.artifactId);
    EXPECT_TRUE (tile (2).isSelectedSound());
    EXPECT_EQ (preview.state().error, "");
    EXPECT_EQ (preview.state().file, chosen.file);
    // The loaded file may differ from the length in the view by 0.01 s: for a sound of 2 s,
    // anything from 1.99 to 2.01 passes.
    EXPECT_NEAR (preview.lengthSec(), chosen.duration, 0.01);
    EXPECT_TRUE (preview.isPlaying());
}
