// The hand-off between the workbench and the program's LAB page, through the real workbench with
// its real preview (device closed) and the real LAB workspace: what each session view gives the
// LAB, and what the LAB's requests do on the workbench.
#include "WorkbenchLabFixture.h"

#include "braxel/WorkbenchFixtures.h"
#include "session/SoundCache.h"
#include "support/SilentAudioDevice.h"
#include "support/WavBytes.h"

using namespace apptest;
using namespace marrowick;
using namespace std::chrono_literals;

namespace
{
using WorkbenchLabHandOff = WorkbenchLabFixture;

// A sound in the client's sound cache under the SHA-256 of its bytes, as the session leaves it.
SoundItem cachedSound (const juce::File& stateFolder, const juce::File& wav, const juce::String& title)
{
    juce::MemoryBlock bytes;
    EXPECT_TRUE (wav.loadFileAsData (bytes));
    SoundItem s;
    s.artifactId = qvtest::sha256Hex (std::string ((const char*) bytes.getData(), bytes.getSize()));
    s.title = title;
    s.file = soundCacheFile (stateFolder, s.artifactId);
    s.file.getParentDirectory().createDirectory();
    EXPECT_TRUE (wav.copyFileTo (s.file));
    s.duration = 0.5;
    s.sampleRate = 48000;
    s.channels = 2;
    s.cached = true;
    return s;
}
} // namespace

// Each view reaches the LAB: a BRAXEL job is active there but not LAB's own, the kept sounds and
// LAB's results become its two source lists (a sound not downloaded yet without a path).
TEST_F (WorkbenchLabHandOff, EachViewGivesTheLabItsStatusAndSources)
{
    open (visual::Theme::light);
    auto v = qvtest::readyView();
    v.jobActive = true;
    v.jobState = "running";
    v.jobSurface = "braxel";
    v.jobId = "job-9";
    v.userMessage = "Generating sounds for BRAXEL";
    auto kept = qvtest::sound ("k", false, true);
    kept.title = "Deep kick.wav";
    v.libraryItems = { kept };
    auto labResult = qvtest::sound ("r", false);
    v.labResults = { labResult };
    ASSERT_NO_FATAL_FAILURE (start (v));

    const auto& status = lab().generationStatus();
    EXPECT_TRUE (status.connected);
    EXPECT_TRUE (status.jobActive);
    EXPECT_FALSE (status.jobIsLabs);
    EXPECT_EQ (status.jobId, "job-9");
    EXPECT_EQ (status.progressText, "Generating sounds...");
    EXPECT_EQ (status.errorText, "");

    ASSERT_EQ (lab().librarySourceEntries().size(), 1u);
    const auto& entry = lab().librarySourceEntries()[0];
    EXPECT_EQ (entry.kind, lab::SourceItem::librarySound);
    EXPECT_EQ (entry.id, kept.artifactId);
    EXPECT_EQ (entry.title, "Deep kick");
    EXPECT_EQ (entry.file, juce::File()) << "fetched when used";
    ASSERT_EQ (lab().resultSourceEntries().size(), 1u);
    EXPECT_EQ (lab().resultSourceEntries()[0].kind, lab::SourceItem::engineSound);

    // The next view replaces both lists; LAB's own job reads as its own.
    v.libraryItems.clear();
    v.jobSurface = "lab";
    v.jobState = "queued";
    bench().applySessionView (v);
    EXPECT_TRUE (lab().librarySourceEntries().empty());
    EXPECT_TRUE (lab().generationStatus().jobIsLabs);
    EXPECT_EQ (lab().generationStatus().progressText, "Waiting...");
}

// An error of LAB work shows in LAB, never on the BRAXEL status line.
TEST_F (WorkbenchLabHandOff, ALabErrorNeverReachesTheBraxelStatusLine)
{
    open (visual::Theme::light);
    auto v = qvtest::readyView();
    ASSERT_NO_FATAL_FAILURE (start (v));
    bench().setWorkspaceMode (WorkbenchMode::braxel);

    v.userMessage = "The engine refused the LAB request.";
    v.messageActivity = "lab";
    v.messageCounter = 4;
    bench().applySessionView (v);
    qvtest::pumpMessagesFor (100ms);
    EXPECT_EQ (lab().generationStatus().errorText, "The engine refused the LAB request.");
    EXPECT_EQ (lab().generationStatus().errorCounter, 4u);
    EXPECT_FALSE (bench().statusLine().text.contains ("refused")) << bench().statusLine().text;
    EXPECT_FALSE (bench().statusLabel().getText().contains ("refused")) << bench().statusLabel().getText();

    // An error of BRAXEL work stays out of LAB.
    v.userMessage = "The engine refused the prompt.";
    v.messageActivity = "braxel";
    v.messageCounter = 5;
    bench().applySessionView (v);
    EXPECT_EQ (lab().generationStatus().errorText, "");
}

// While earlier results are being recovered the LAB may not use the engine; asking starts exactly
// one reconnect until a view without the recovery has come.
TEST_F (WorkbenchLabHandOff, AskingForTheEngineDuringARecoveryGivesFalseAndOneConnect)
{
    open (visual::Theme::light);
    auto v = qvtest::readyView();
    v.resultsRecoveryPending = true;
    ASSERT_NO_FATAL_FAILURE (start (v));
    ASSERT_TRUE (handOff().onCanUseEngine);

    EXPECT_FALSE (handOff().onCanUseEngine ("variation"));
    EXPECT_FALSE (handOff().onCanUseEngine ("text"));
    bench().applySessionView (v);
    EXPECT_FALSE (handOff().onCanUseEngine ("text"));
    EXPECT_EQ (counting->connects, 1);

    v.resultsRecoveryPending = false;
    bench().applySessionView (v);
    EXPECT_TRUE (handOff().onCanUseEngine ("text"));
    EXPECT_EQ (counting->connects, 1);

    // A later recovery asks again, once.
    v.resultsRecoveryPending = true;
    bench().applySessionView (v);
    EXPECT_FALSE (handOff().onCanUseEngine ("text"));
    EXPECT_FALSE (handOff().onCanUseEngine ("text"));
    EXPECT_EQ (counting->connects, 2);
}

// A file previewed from LAB replaces the BRAXEL sound that plays, through the same preview; the
// LAB stops it; selecting the BRAXEL sound afterwards loads that sound again.
TEST_F (WorkbenchLabHandOff, ALabPreviewReplacesAPlayingBraxelSound)
{
    open (visual::Theme::light);
    const auto braxel = cachedSound (dir / "client", writeTone ("braxel.wav", 48000, 24000, 330.0), "kick");
    auto v = qvtest::readyView();
    v.jobId = "job_1";
    v.jobState = "succeeded";
    v.braxelResults = { braxel };
    ASSERT_NO_FATAL_FAILURE (start (v));

    auto& preview = bench().previewPlayer();
    ASSERT_TRUE (qvtest::openSilentOutput (*preview.deviceManager()));  // the preview plays only on a device
    const auto loaded = [&preview] (const juce::String& key) {
        return qvtest::pumpMessagesUntil ([&] { return preview.key() == key && preview.lengthSec() > 0.0; }, 10s);
    };
    bench().selectSound (braxel.artifactId);
    v.selectedId = braxel.artifactId;
    bench().applySessionView (v);
    ASSERT_TRUE (loaded (braxel.artifactId));
    ASSERT_TRUE (preview.isPlaying());
    EXPECT_TRUE (handOff().onIsPreviewPlaying());

    const auto labFile = writeTone ("lab-take.wav", 48000, 48000, 220.0);
    handOff().onPreviewFile (labFile.getFullPathName());
    EXPECT_EQ (preview.key(), "lab:" + labFile.getFullPathName());
    EXPECT_EQ (preview.lengthSec(), 0.0) << "the state is cleared until the file is prepared";
    ASSERT_TRUE (loaded ("lab:" + labFile.getFullPathName()));
    EXPECT_EQ (preview.state().file, labFile);
    EXPECT_DOUBLE_EQ (preview.lengthSec(), 1.0);
    EXPECT_TRUE (preview.isPlaying());

    preview.seekToSeconds (0.5);
    handOff().onStopPreview();
    EXPECT_FALSE (handOff().onIsPreviewPlaying());
    EXPECT_EQ (preview.positionSec(), 0.0);

    // From a position: until prepared the position is where it will start, then where it plays.
    handOff().onPreviewFileFrom (labFile.getFullPathName(), 0.25);
    EXPECT_EQ (handOff().onPreviewPosition (labFile.getFullPathName()), std::optional<double> (0.25));
    ASSERT_TRUE (loaded ("lab:" + labFile.getFullPathName()));
    ASSERT_TRUE (preview.isPlaying());
    const auto at = handOff().onPreviewPosition (labFile.getFullPathName());
    ASSERT_TRUE (at.has_value());
    EXPECT_GE (*at, 0.25);
    EXPECT_LE (*at, 1.0);
    EXPECT_EQ (handOff().onPreviewPosition (braxel.file.getFullPathName()), std::nullopt) << "only the file it plays";
    handOff().onStopPreview();
    EXPECT_EQ (handOff().onPreviewPosition (labFile.getFullPathName()), std::nullopt) << "stopped";

    bench().selectSound (braxel.artifactId);
    bench().applySessionView (v);
    EXPECT_TRUE (loaded (braxel.artifactId)) << preview.key();
}

// The waveform of a session's sound is asked for through the workbench's cache; an id the session
// does not know gives what the cache holds (nothing).
TEST_F (WorkbenchLabHandOff, WaveformsComeFromTheWorkbenchCache)
{
    open (visual::Theme::light);
    const auto kept = cachedSound (dir / "client", writeTone ("kept.wav", 48000, 24000, 440.0), "pad");
    auto v = qvtest::readyView();
    v.libraryItems = { kept };
    ASSERT_NO_FATAL_FAILURE (start (v));

    EXPECT_TRUE (handOff().onWaveformFor ("no-such-sound").empty());
    std::vector<float> peaks;
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! (peaks = handOff().onWaveformFor (kept.artifactId)).empty(); }, 10s));
}

// A LAB import through the workbench: a kept sound not downloaded yet is asked for, and the
// session's report that it could not be fetched reaches the LAB's status line; WAV files dropped
// on the window in LAB mode land on the LAB's timeline, other files are not taken.
TEST_F (WorkbenchLabHandOff, TheLabHearsOfAFailedFetchAndTakesFilesDroppedOnTheWindow)
{
    open (visual::Theme::light);
    auto v = qvtest::readyView();
    auto kept = qvtest::sound ("k", false, true);
    kept.title = "Deep kick.wav";
    v.libraryItems = { kept };
    ASSERT_NO_FATAL_FAILURE (start (v));

    lab().addSoundPaths ({ "artifact:" + kept.artifactId }, {}, 0);
    EXPECT_EQ (lab().editCycle().status.text(), "Retrieving Deep kick...");
    EXPECT_TRUE (lab().isRetrievalPending (kept.artifactId));

    v.playFailureCounter += 1;
    v.playFailureId = kept.artifactId;
    bench().applySessionView (v);
    qvtest::pumpMessagesFor (50ms);
    EXPECT_EQ (lab().editCycle().status.text(),
               "This recording could not be retrieved. Choose another recording or check the connection.");
    EXPECT_FALSE (lab().isRetrievalPending (kept.artifactId));

    const auto wav = writeTone ("snare.wav", 44100, 22050, 180.0);
    pane->addDroppedFiles ({ (dir / "notes.txt").getFullPathName() });
    settleLab();
    EXPECT_TRUE (lab().editCycle().project().tracks.empty());
    pane->addDroppedFiles ({ wav.getFullPathName() });
    settleLab();
    ASSERT_EQ (lab().editCycle().project().tracks.size(), 1u);
    EXPECT_EQ (lab().editCycle().status.text(), "Added snare.wav. The source was not changed.");
}

// In LAB the workspace's icons work on the LAB: the save icon saves its project, undo and redo step
// through its edits; the open icon asks for a project in the LAB root.
TEST_F (WorkbenchLabHandOff, InLabTheOpenSaveUndoAndRedoIconsWorkOnTheLab)
{
    using C = WorkbenchControl;
    open (visual::Theme::light);
    ASSERT_NO_FATAL_FAILURE (start (qvtest::readyView()));
    bench().button (C::navLab).triggerClick();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench().workspaceMode() == WorkbenchMode::lab; }, 5s));
    ASSERT_TRUE (bench().button (C::open).isEnabled());
    EXPECT_EQ (bench().button (C::open).getTooltip(), "Open LAB project");
    bench().button (C::open).triggerClick();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return chooser->starts.size() == 1; }, 5s)) << "the open icon asks the LAB's project chooser";
    EXPECT_EQ (chooser->starts[0], labRootFolder);
    chooser->answer ({});

    lab().box (lab::LabWorkspace::Box::tempo).setText ("120 BPM", juce::sendNotificationSync);
    ASSERT_EQ (lab().editCycle().project().tempoBpm, 120.0);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench().button (C::undo).isEnabled(); }, 5s));
    bench().button (C::undo).triggerClick();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! lab().editCycle().project().tempoBpm.has_value(); }, 5s))
        << "the undo icon undoes the LAB edit";
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench().button (C::redo).isEnabled(); }, 5s));
    bench().button (C::redo).triggerClick();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return lab().editCycle().project().tempoBpm == 120.0; }, 5s))
        << "the redo icon redoes it";

    ASSERT_TRUE (bench().button (C::exportIcon).isEnabled());
    bench().button (C::exportIcon).triggerClick();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return lab().editCycle().status.text() == "Project saved."; }, 20s))
        << lab().editCycle().status.text();
    EXPECT_TRUE (lab().editCycle().projectFolder().getChildFile ("project.json").existsAsFile());
    EXPECT_FALSE (lab().editCycle().history.hasUnsavedChanges());
}

// The session's answer to a bounce to the Library, in every view after it, reaches the LAB, which
// takes the one it waits for once.
TEST_F (WorkbenchLabHandOff, TheSessionsBounceAnswerReachesTheLab)
{
    open (visual::Theme::light);
    auto v = qvtest::readyView();
    ASSERT_NO_FATAL_FAILURE (start (v));
    juce::String requestId;
    handOff().onRequestBounceToLibrary = [&] (const juce::File&, const juce::String&, const juce::var&, const juce::String& id) {
        requestId = id;
    };
    pane->addDroppedFiles ({ writeTone ("pad.wav", 48000, 24000, 330.0).getFullPathName() });
    settleLab();
    lab().button (lab::LabWorkspace::Button::renderNew).onClick();
    settleLab();
    ASSERT_TRUE (lab().renderCardView().isVisible()) << lab().editCycle().status.text();
    lab().renderCardView().onBounceToLibrary();
    settleLab();
    ASSERT_TRUE (requestId.startsWith ("lab-")) << lab().editCycle().status.text();

    v.bounce.requestId = requestId;
    v.bounce.name = "Untitled r3";
    v.bounce.succeeded = true;
    bench().applySessionView (v);
    qvtest::pumpMessagesFor (50ms);
    EXPECT_EQ (lab().editCycle().status.text(), "In the Library as Untitled r3: PLAY, BRAXEL and the Library can use it now.");
    lab().editCycle().setStatus ({}, lab::StatusKind::information);
    bench().applySessionView (v);
    qvtest::pumpMessagesFor (50ms);
    EXPECT_EQ (lab().editCycle().status.text(), "") << "taken once";
}
