// The LAB inside the workbench end to end: the real session in this process starts the stand-in
// engine; a sound generated and kept in BRAXEL reaches the LAB page's source list, the LAB fetches
// it through the workbench and places it on its timeline, a LAB file sent back becomes BRAXEL's
// source, and the LAB cancels only its own jobs.
#include "LabStandinFlow.h"

#include "support/SilentAudioDevice.h"
#include "support/WorkbenchPlainParts.h"

using namespace std::chrono_literals;
using namespace marrowick;
using apptest::entryOf;
using apptest::withLab;

namespace
{
// BRAXEL's plain preview, which plays nothing, noting the sounds it is asked to start.
struct StartNotingPreview : qvtest::PlainPreview
{
    explicit StartNotingPreview (std::shared_ptr<juce::StringArray> s) : started (std::move (s)) {}
    void load (const juce::String& key, const juce::File& file, double lengthSec, bool autoplay) override
    {
        qvtest::PlainPreview::load (key, file, lengthSec, autoplay);
        if (autoplay)
            started->add (key);
    }
    std::shared_ptr<juce::StringArray> started;
};
} // namespace

TEST (WorkbenchLabStandin, AKeptBraxelSoundIsInTheLabSourcesAndALabFileGoesBackToBraxel)
{
    WorkbenchLabPane* pane = nullptr;
    qvtest::StandinWorkbench s (withLab (pane));
    ASSERT_NE (pane, nullptr);
    const auto first = apptest::keepFirstAndOpenLab (s, *pane);
    ASSERT_FALSE (::testing::Test::HasFailure());
    auto& bench = s.bench();
    auto& lab = pane->workspace();

    // Kept in BRAXEL; in LAB it is a Library source (kind 1) under its display name.
    EXPECT_TRUE (pane->isVisible());
    const auto* entry = entryOf (lab.librarySourceEntries(), first.artifactId);
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->kind, lab::SourceItem::librarySound);
    EXPECT_FALSE (lab.generationStatus().jobActive);
    EXPECT_TRUE (lab.generationStatus().engineReady);

    // The LAB asks for the sound's file through the workbench; the next views carry its path.
    ASSERT_TRUE (lab.handOff.onSelectSoundForPlay);
    lab.handOff.onSelectSoundForPlay (first.artifactId);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
        const auto* e = entryOf (lab.librarySourceEntries(), first.artifactId);
        return e != nullptr && e->file.existsAsFile();
    }, 30s)) << s.view().userMessage;
    const auto file = entryOf (lab.librarySourceEntries(), first.artifactId)->file;

    // The engine may be used: no recovery is pending.
    EXPECT_TRUE (lab.handOff.onCanUseEngine ("text"));

    // Sent back to BRAXEL as the source of a variation.
    lab.handOff.onUseAsBraxelSource (file);
    EXPECT_EQ (bench.workspaceMode(), WorkbenchMode::braxel);
    EXPECT_EQ (bench.generationFlow().composer.options.operation, "variation");
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return s.view().source.valid; }, 30s)) << s.view().userMessage;
}

// With the engine holding each job after its first sound: the LAB's cancel leaves a BRAXEL job
// running; a generation the LAB asks for runs as LAB's own and the LAB's cancel ends it.
TEST (WorkbenchLabStandin, TheLabCancelsOnlyItsOwnJob)
{
    WorkbenchLabPane* pane = nullptr;
    qvtest::StandinWorkbench s (withLab (pane, "idleSec=30,holdAfterVariant=1"));
    ASSERT_NE (pane, nullptr);
    auto& lab = pane->workspace();
    s.readyToGenerate ("metal hit");
    ASSERT_FALSE (::testing::Test::HasFatalFailure());
    s.clickGenerate();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return s.view().jobActive; }, 30s)) << s.view().userMessage;
    EXPECT_TRUE (lab.generationStatus().jobActive);
    EXPECT_FALSE (lab.generationStatus().jobIsLabs);

    lab.handOff.onCancelLabJob();
    qvtest::pumpMessagesFor (1500ms);
    EXPECT_TRUE (s.view().jobActive) << "a BRAXEL job is not LAB's to cancel";
    s.bench().button (WorkbenchControl::cancel).triggerClick();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! s.view().jobActive; }, 30s)) << s.view().userMessage;

    lab.handOff.onRequestGeneration ("soft pad", 2.0, 2, GenerationOptions {});
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return s.view().jobActive && s.view().jobSurface == "lab"; }, 30s))
        << s.view().userMessage;
    EXPECT_TRUE (lab.generationStatus().jobIsLabs);
    EXPECT_TRUE (lab.generationStatus().progressText.isNotEmpty());
    lab.handOff.onCancelLabJob();
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! s.view().jobActive; }, 30s)) << s.view().userMessage;
    EXPECT_FALSE (lab.generationStatus().jobActive);
}

// Generated and kept in BRAXEL, dropped from LAB's sources on the timeline: the LAB fetches the
// file through the workbench, imports it into its project and places it where it was dropped;
// Play then plays the project (the preview's device stays closed here, so the playhead stays).
TEST (WorkbenchLabStandin, AKeptSoundDroppedOnTheLabTimelineBecomesAClipThatPlays)
{
    WorkbenchLabPane* pane = nullptr;
    juce::AudioDeviceManager silent;  // the LAB plays only on a device; this one never calls back
    ASSERT_TRUE (qvtest::openSilentOutput (silent));
    auto started = std::make_shared<juce::StringArray>();
    qvtest::StandinWorkbench s ([&pane, &silent, started] (WorkbenchServices& services) {
        withLab (pane, nullptr, &silent) (services);
        services.parts.makePreview = [started] { return std::make_unique<StartNotingPreview> (started); };
    });
    ASSERT_NE (pane, nullptr);
    const auto kept = apptest::keepFirstAndOpenLab (s, *pane);
    ASSERT_FALSE (::testing::Test::HasFailure());
    auto& lab = pane->workspace();
    auto& timeline = lab.timeline();
    const auto startsBeforeTheDrop = started->size();

    const auto x = (float) juce::roundToInt (timeline.view.frameToX (44100));
    const auto dropFrame = timeline.view.xToFrame (x);
    const auto clipId = apptest::dropSourceOnTimeline (lab, kept.artifactId, x);
    ASSERT_TRUE (clipId.isNotEmpty());

    const auto& project = lab.editCycle().project();
    const lab::Track* track = nullptr;
    const auto* clip = lab::findClip (project, clipId, &track);
    ASSERT_NE (clip, nullptr);
    EXPECT_EQ (clip->timelineStartFrame, dropFrame);
    EXPECT_EQ (track->name, entryOf (lab.librarySourceEntries(), kept.artifactId)->title);
    const auto* asset = lab::findAsset (project, clip->assetSha256);
    ASSERT_NE (asset, nullptr);
    EXPECT_EQ (asset->kind, "marrowick-artifact");
    EXPECT_EQ (asset->artifactId, kept.artifactId);
    EXPECT_TRUE (lab.editCycle().projectFolder().getChildFile (asset->path).existsAsFile());
    EXPECT_TRUE (lab.editCycle().status.text().startsWith ("Added ")) << lab.editCycle().status.text();
    EXPECT_EQ (lab.editCycle().media.count (asset->sha256), 1u);
    EXPECT_TRUE (lab.editCycle().history.canUndo());

    // Fetching the sound for LAB does not start it in BRAXEL's preview. The view that carried the
    // fetched file reached the workbench before the LAB could import it; what the workbench did on
    // it, at once or posted, has been done once the messages posted so far are delivered.
    ASSERT_TRUE (qvtest::pumpPostedMessages());
    EXPECT_FALSE (lab.handOff.onIsPreviewPlaying());
    EXPECT_EQ (started->size(), startsBeforeTheDrop) << started->joinIntoString (", ");

    lab.button (lab::LabWorkspace::Button::play).onClick();
    lab.timerCallback();
    EXPECT_TRUE (lab.editCycle().engine.isPlaying());
    EXPECT_EQ (lab.button (lab::LabWorkspace::Button::play).getButtonText(), "Pause");
}
