#pragma once

// The LAB page with a saved one-clip package opened on it, for the pitch/time renders the page
// runs on its job thread: the clip is edited through the page's own bindings and the test waits
// for the clip's processed audio to arrive in the page's media.

#include "WorkspaceFixture.h"

#include "audio/AuthoringStage.h"
#include "lab/LabMenuResults.h"
#include "lab/WorkspaceRender.h"

namespace labtest
{
class PitchTimePage : public WorkspaceFixture
{
public:
    // A 48 kHz package at 100 BPM: one track with one clip of the WAV at frame 0, saved and opened
    // on a new page (without the last project), its media verified.
    void openOneClipPackage (const juce::String& name, const juce::File& wav)
    {
        auto project = newProject (name, 48000);
        project.tempoBpm = 100.0;
        addTrack (project, "Loop");
        package = packageFolder (name);
        DecodedAssetMap media;
        const auto asset = importInto (project, package, wav, media);
        clipId = place (project, 0, asset, 0, 0, asset.frames);
        ASSERT_TRUE (saveToPackage (project, package).wasOk());
        makeWorkspace (1920, 1080, false);
        openAndSettle (package);
        ASSERT_TRUE (status().endsWith ("all media verified")) << status();
        selectClip();
    }

    // The clip as the page's timeline selects it.
    void selectClip() { workspace->timeline().onSelectClips ({ clipId }); }

    // An item of the page's clip menu, as its popup hands it back.
    void chooseFromClipMenu (int item)
    {
        handleClipMenuResult (item, workspace->editCycle(), workspace->clipboard(), {}, ClipMenuActions {});
    }

    const Clip& pageClip() const
    {
        const auto* found = findClip (workspace->editCycle().project(), clipId);
        EXPECT_NE (found, nullptr);
        return *found;
    }

    // What the timeline asks the page while it paints the clip.
    bool renderPending() const { return workspace->timeline().media->isPitchTimeRenderPending (clipId); }

    bool clipAudioPresent() const
    {
        const auto key = clipAudioSha256 (pageClip());
        return key.isNotEmpty() && workspace->editCycle().media.count (key) != 0;
    }

    // Pumps the message loop until the page has adopted the clip's render.
    bool waitForClipAudio()
    {
        return qvtest::pumpMessagesUntil ([this] { return ! renderPending() && clipAudioPresent(); }, std::chrono::seconds (60));
    }

    // Pumps until the job thread is idle and what its jobs posted has run: a marker posted after
    // them runs after them.
    bool waitUntilNoRenderPending()
    {
        if (! qvtest::pumpMessagesUntil ([this] { return ! renderPending() && workspace->pendingJobs() == 0; },
                                         std::chrono::seconds (60)))
            return false;
        auto marker = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([marker] { *marker = true; });
        return qvtest::pumpMessagesUntil ([marker] { return marker->load(); }, std::chrono::seconds (20));
    }

    // The page's project bounced offline as Render writes it, and what it wrote.
    BounceResult bounce (const juce::String& name)
    {
        const auto target = dir / (name + ".wav");
        target.deleteFile();
        return bounceWorkspaceProject (workspace->editCycle(), target);
    }

    juce::StringArray stagingFolders() const
    {
        juce::StringArray names;
        for (const auto& entry : dir.file().findChildFiles (juce::File::findDirectories, false, "*"))
            if (isStagingFolderName (entry.getFileName()))
                names.add (entry.getFileName());
        return names;
    }

    // The panel's controls as the user works them: a button only while it is enabled.
    void press (LabWorkspace::Button b)
    {
        auto& button = workspace->button (b);
        ASSERT_TRUE (button.isEnabled()) << button.getButtonText();
        button.onClick();
    }
    void moveSlider (LabWorkspace::Slider s, double value) { workspace->slider (s).setValue (value, juce::sendNotificationSync); }

    // The preview hand-off, as the generation workspace binds it: each file it is asked to play.
    // Each file it is asked to play, where from, and where the test says the playing file has reached.
    void listenToAudition()
    {
        workspace->handOff.onPreviewFile = [this] (const juce::String& path) {
            auditioned.add (path);
            auditionStarts.push_back (0.0);
            auditionPlaying = true;
        };
        workspace->handOff.onPreviewFileFrom = [this] (const juce::String& path, double startSec) {
            auditioned.add (path);
            auditionStarts.push_back (startSec);
            auditionPlaying = true;
        };
        workspace->handOff.onIsPreviewPlaying = [this] { return auditionPlaying; };
        workspace->handOff.onStopPreview = [this] { auditionPlaying = false; };
        workspace->handOff.onPreviewPosition = [this] (const juce::String& path) -> std::optional<double> {
            if (! auditionPlaying || auditioned.isEmpty() || path != auditioned[auditioned.size() - 1])
                return std::nullopt;
            return auditionReached;
        };
    }

    const WorkspacePitchTime::Panel& panel() const { return workspace->pitchTime().panel(); }

    // Pumps until the panel's render has come back (busy cleared) and nothing else is left.
    bool waitUntilPanelIdle()
    {
        return qvtest::pumpMessagesUntil ([this] { return ! panel().busy; }, std::chrono::seconds (60)) && waitUntilNoRenderPending();
    }

    juce::File package;
    juce::String clipId;
    juce::StringArray auditioned;
    std::vector<double> auditionStarts;
    bool auditionPlaying = false;
    double auditionReached = 0.0;
};

// Item ids of the clip menu.
inline constexpr int followTempoItem = 30;
inline constexpr int reverseItem = 31;
inline constexpr int fitQuarterBarItem = 21;
} // namespace labtest
