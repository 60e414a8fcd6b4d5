/*
 * Drives a real LabController through opening, editing and saving a package on disk, with a silent
 * audio output and no window. The fixture supplies what surrounds the controller: a message queue,
 * a temporary LAB root, an alert recorder, a clock value and hooks that play the page. Results of
 * opening and saving arrive through the message queue, so the helpers pump messages until the
 * status line shows the expected change. The tests then compare the status line, the edit history
 * and the package itself, in one case through a second controller.
 */
#include "lab/LabController.h"

// The controller runs without a window: nothing it includes may bring in the component library.
#if defined(JUCE_GUI_BASICS_H_INCLUDED) || defined(JUCE_GUI_EXTRA_H_INCLUDED)
#error "lab/LabController.h must not include juce_gui_basics, directly or through another header"
#endif

#include "audio/MediaImport.h"
#include "lab/CrossfadeCommands.h"
#include "model/ProjectOperations.h"
#include "model/ProjectPackage.h"
#include "model/ProjectQueries.h"
#include "support/MessagePump.h"
#include "support/ScopedEnvironment.h"
#include "support/SilentAudioDevice.h"
#include "support/TempDir.h"
#include "support/WavFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>

using namespace marrowick::lab;

namespace
{
// The message queue of this thread, made without any window: the controller posts its job
// results to it and the test runs them with the message pump.
struct MessageThread
{
    MessageThread() { juce::MessageManager::getInstance(); }
    ~MessageThread() { juce::MessageManager::deleteInstance(); }
};

// Keeps the title and drops the callback, so an alert is recorded but never answered. A test that
// expects no alert checks that `titles` is empty.
struct UnexpectedAlerts final : AlertPresenter
{
    void showAlert (const AlertRequest& request, std::function<void (int)>) override { titles.add (request.title); }
    juce::StringArray titles;
};

class LabControllerTest : public ::testing::Test
{
protected:
    LabControllerTest()
    {
        // The members are already built here, so the folder that MW_LAB_ROOT names exists before a
        // test makes its first controller. Whether the output opened is only stored; each test
        // asserts it.
        labRoot.createDirectory();
        opened = qvtest::openSilentOutput (devices);
    }

    std::unique_ptr<LabController> makeController()
    {
        // The clock and the hooks below capture the fixture, so the controller must not outlive
        // it. The tests hold it in a local pointer, which goes first.
        auto controller = std::make_unique<LabController> (devices, alerts, [this] { return now; });
        // The page's share, as far as these tests watch it.
        auto& h = controller->hooks;
        h.repaintPage = [this] { ++pageRepaints; };
        h.projectOpened = [this] { ++projectsOpened; };
        h.storeViewPosition = [this] (UiState& ui) {
            ui.leftFrame = shownLeftFrame;
            ui.pixelsPerSecond = shownPixelsPerSecond;
        };
        return controller;
    }

    // A package of two tracks at 48 kHz with one half-second tone clip on the first, 0.25 s in.
    juce::File writePackage (const juce::String& name)
    {
        auto project = newProject (name, 48000);
        addTrack (project, "Drums");
        addTrack (project, "Keys");
        const auto folder = dir / (name + ".kestrap");
        folder.createDirectory();

        qvtest::WavShape shape;
        shape.channels = 2;
        shape.sampleRate = 48000;
        shape.frames = 24000;
        // A step of 0.0576 radians per frame at 48000 frames a second is about 440 Hz, at half of
        // full scale.
        shape.sample = [] (juce::int64 frame, int) { return (float) (0.5 * std::sin (0.0576 * (double) frame)); };
        const auto wav = dir / "tone.wav";
        const auto bytes = qvtest::makeWav (shape);
        EXPECT_TRUE (wav.replaceWithData (bytes.getData(), bytes.getSize()));
        const auto imported = importWav (wav, folder);
        EXPECT_TRUE (imported.ok) << imported.error;

        const auto asset = assetRecordOf (imported);
        project.assets.push_back (asset);
        Clip clip;
        clip.clipId = toneClip;
        clip.assetSha256 = asset.sha256;
        // Frame 12000 at 48 kHz is 0.25 s. The source and the project share that rate, so the
        // 24000 source frames take 24000 timeline frames and the clip ends at frame 36000.
        clip.timelineStartFrame = 12000;
        clip.sourceOutFrame = 24000;
        clip.timelineDurationFrames = 24000;
        project.tracks.at (0).clips.push_back (clip);
        EXPECT_TRUE (saveToPackage (project, folder).wasOk());
        return folder;
    }

    // Opens the package and waits until its media are verified: the sentence the opening ends with.
    void openAndVerify (LabController& controller, const juce::File& folder)
    {
        controller.openProject (folder);
        // A reference, so the lambda below sees each new text while messages are pumped. The
        // ASSERT leaves only this helper when it fails; the calling test goes on.
        const auto& status = controller.statusLine();
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return status.text().endsWith ("all media verified"); }, timeout))
            << status.text();
        EXPECT_EQ (status.text(), "Opened " + folder.getFileName() + "  /  revision "
                                      + juce::String (controller.project().revision) + "  /  all media verified");
        EXPECT_EQ (status.kind(), StatusKind::information);
    }

    // Saves and waits until the save's answer replaced "Saving...".
    void saveAndWait (LabController& controller)
    {
        controller.saveProject();
        const auto& status = controller.statusLine();
        // Checked before any message is pumped: the call itself must set this text and leave the
        // answer to a later message.
        EXPECT_EQ (status.text(), "Saving...");
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return status.text() != "Saving..."; }, timeout)) << status.text();
    }

    static constexpr std::chrono::seconds timeout { 20 };

    // Declared first, so the message manager exists before the audio devices and is deleted after
    // them.
    MessageThread messageThread;
    qvtest::TempDir dir;
    juce::File labRoot = dir / "LAB";
    // Depends on `labRoot`, which depends on `dir`: the three must stay declared in this order.
    qvtest::ScopedEnvironment labRootVariable { "MW_LAB_ROOT", labRoot.getFullPathName().toRawUTF8() };
    juce::AudioDeviceManager devices;
    bool opened = false;
    UnexpectedAlerts alerts;
    double now = 1000.0;
    int64_t shownLeftFrame = 4800;
    double shownPixelsPerSecond = 123.0;
    int pageRepaints = 0;
    int projectsOpened = 0;
    // Fixed once per fixture, so a test can find the same clip again after the package has been
    // written and read back.
    const juce::String toneClip = juce::Uuid().toDashedString();
};

TEST_F (LabControllerTest, AnEditSavedWithoutAWindowIsThereWhenAFreshControllerOpensThePackage)
{
    ASSERT_TRUE (opened);
    const auto folder = writePackage ("Saved");
    auto first = makeController();
    openAndVerify (*first, folder);
    EXPECT_EQ (projectsOpened, 1);
    // Opening remembers the package as the last project.
    EXPECT_TRUE (labRoot.getChildFile ("lab-state.json").loadFileAsString().contains ("Saved.kestrap"));

    auto& cycle = first->editCycle();
    const auto keys = cycle.project().tracks.at (1).trackId;
    ASSERT_TRUE (commands::placeClipOnTrack (cycle, toneClip, keys, 36000).wasOk());
    // Copied, as `keys` is, because `cycle` refers into the first controller and can't be used
    // after the reset below.
    const auto revision = cycle.project().revision;
    EXPECT_TRUE (cycle.history.hasUnsavedChanges());

    const int repaintsBefore = pageRepaints;
    saveAndWait (*first);
    EXPECT_EQ (first->statusLine().text(), "Project saved.");
    EXPECT_EQ (first->statusLine().kind(), StatusKind::information);
    EXPECT_FALSE (cycle.history.hasUnsavedChanges());
    // "Saving..." and "Project saved." each asked the page to redraw its status line.
    EXPECT_EQ (pageRepaints - repaintsBefore, 2);
    EXPECT_TRUE (alerts.titles.isEmpty()) << alerts.titles.joinIntoString (", ");
    // The first controller is gone before the second opens the folder, so what is compared next
    // was read from the package and not left over in memory.
    first.reset();

    auto second = makeController();
    openAndVerify (*second, folder);
    const auto& reopened = second->project();
    // Equal to the revision noted right after the edit, so saving and reopening must not count as
    // further edits.
    EXPECT_EQ (reopened.revision, revision);
    const Track* holder = nullptr;
    const auto* clip = findClip (reopened, toneClip, &holder);
    ASSERT_NE (clip, nullptr);
    ASSERT_NE (holder, nullptr);
    EXPECT_EQ (holder->trackId, keys);
    EXPECT_EQ (clip->timelineStartFrame, 36000);
    EXPECT_TRUE (reopened.tracks.at (0).clips.empty());
    // The view position the page handed over at the save came back with the package.
    EXPECT_EQ (reopened.uiState.leftFrame, shownLeftFrame);
    EXPECT_EQ (reopened.uiState.pixelsPerSecond, shownPixelsPerSecond);
    // One asset was imported, so one decoded entry is expected even though the clip changed
    // tracks.
    EXPECT_EQ (second->editCycle().media.size(), 1u);
}

TEST_F (LabControllerTest, ASaveIntoAVanishedPackageIsShownAsAnErrorAndTheEditStaysUnsaved)
{
    ASSERT_TRUE (opened);
    const auto folder = writePackage ("Gone");
    auto controller = makeController();
    openAndVerify (*controller, folder);
    auto& cycle = controller->editCycle();
    ASSERT_TRUE (commands::placeClipOnTrack (cycle, toneClip, cycle.project().tracks.at (1).trackId, 0).wasOk());
    // Deleted only after the media were verified and the edit made, so opening succeeds and the
    // save is the step that meets the missing folder.
    ASSERT_TRUE (folder.deleteRecursively());

    saveAndWait (*controller);
    EXPECT_EQ (controller->statusLine().text(), "The project folder is unavailable. Nothing was saved.");
    EXPECT_EQ (controller->statusLine().kind(), StatusKind::error);
    EXPECT_TRUE (cycle.history.hasUnsavedChanges());
    // A failed save must not create the folder again, which would leave a partial package behind.
    EXPECT_FALSE (folder.exists());
}
} // namespace
