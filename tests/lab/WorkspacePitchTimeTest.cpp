#include "PitchTimePage.h"

#include "audio/ClipPitchTime.h"
#include "lab/ControlState.h"
#include "model/ProjectPackage.h"

using namespace labtest;
using Button = LabWorkspace::Button;

namespace
{
class WorkspacePitchTimeTest : public PitchTimePage
{
protected:
    juce::File tone (const juce::String& name) { return writeTone (name + ".wav", 48000, 24000, 330.0); }

    const DecodedAsset& decoded (const juce::String& sha256)
    {
        const auto& media = workspace->editCycle().media;
        const auto it = media.find (sha256);
        EXPECT_TRUE (it != media.end() && it->second != nullptr) << sha256;
        return *it->second;
    }

    // The clip's processed audio is its source played backwards, sample for sample.
    void expectClipPlaysBackwards()
    {
        const auto& source = decoded (pageClip().assetSha256);
        const auto& processed = decoded (clipAudioSha256 (pageClip()));
        ASSERT_EQ (processed.frames, source.frames);
        ASSERT_EQ (processed.audio.getNumChannels(), source.audio.getNumChannels());
        const auto last = (int) source.frames - 1;
        int mismatches = 0;
        for (int c = 0; c < source.audio.getNumChannels(); ++c)
            for (int i = 0; i <= last; ++i)
                mismatches += processed.audio.getSample (c, i) == source.audio.getSample (c, last - i) ? 0 : 1;
        EXPECT_EQ (mismatches, 0);
    }
};
} // namespace

TEST_F (WorkspacePitchTimeTest, TheProgramBindsThePitchTimeHooksOfItsEditCycle)
{
    makeWorkspace (1920, 1080, false);
    const auto& hooks = workspace->editCycle().hooks;
    const std::pair<const char*, bool> bound[] = {
        { "renderPitchTime", (bool) hooks.renderPitchTime },
        { "rereadPitchTime", (bool) hooks.rereadPitchTime },
        { "refreshInspector", (bool) hooks.refreshInspector },
    };
    for (const auto& [name, isBound] : bound)
        EXPECT_TRUE (isBound) << name;
}

TEST_F (WorkspacePitchTimeTest, EachPitchTimeCommandRendersTheClipInTheBackgroundUntilItPlays)
{
    struct Case
    {
        const char* name;
        std::function<void (WorkspacePitchTimeTest&)> command;
        const char* statusStart;
    };
    const Case cases[] = {
        { "reverse", [] (WorkspacePitchTimeTest& t) { t.chooseFromClipMenu (reverseItem); }, "Reversed 1 clip(s)." },
        { "stretch", [] (WorkspacePitchTimeTest& t) { t.workspace->timeline().onStretchClip (t.clipId, 36000); }, "Stretched to 150.0 %" },
        { "fit to bars", [] (WorkspacePitchTimeTest& t) { t.chooseFromClipMenu (fitQuarterBarItem); }, "Fitted to 1/4 bar (120.0 %)" },
        // Following the tempo at its own length changes nothing audible; the new tempo stretches it.
        { "follow tempo",
          [] (WorkspacePitchTimeTest& t) {
              t.chooseFromClipMenu (followTempoItem);
              EXPECT_FALSE (t.renderPending());
              t.workspace->box (LabWorkspace::Box::tempo).setText ("120", juce::sendNotificationSync);
          },
          "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_NO_FATAL_FAILURE (openOneClipPackage (juce::String ("Page ") + c.name, tone (c.name)));
        auto& w = *workspace;
        c.command (*this);
        const auto steps = w.editCycle().history.size();
        EXPECT_TRUE (status().startsWith (c.statusStart)) << status();
        ASSERT_TRUE (isPitchTimeActive (pageClip()));

        // Until the render lands the clip is silent, and the page says why.
        EXPECT_TRUE (renderPending());
        EXPECT_FALSE (clipAudioPresent());
        // RENDER NEW waits for its card; the rule it will follow sees the clip's media missing.
        EXPECT_FALSE (computeControlState (w.editCycle(), {}, {}).renderEnabled);
        EXPECT_TRUE (bounce ("before").error.contains ("missing media")) << bounce ("before").error;

        ASSERT_TRUE (waitForClipAudio()) << status();
        EXPECT_FALSE (w.editCycle().status.isProblem()) << status();
        EXPECT_TRUE (computeControlState (w.editCycle(), {}, {}).renderEnabled);
        const auto bounced = bounce ("after");
        EXPECT_TRUE (bounced.ok) << bounced.error;
        const auto settings = pitchTimeSettings (pageClip());
        ASSERT_TRUE (settings.has_value());
        EXPECT_EQ (settings->processedFrames, pageClip().timelineDurationFrames);
        EXPECT_TRUE (pitchTimeCacheFile (package, settings->cacheKey).existsAsFile());
        // The render is stored with the edit it belongs to: no undo step of its own, yet unsaved.
        EXPECT_EQ (w.editCycle().history.size(), steps);
        EXPECT_TRUE (w.editCycle().history.hasUnsavedChanges());
        EXPECT_TRUE (stagingFolders().isEmpty()) << stagingFolders().joinIntoString (", ");
        destroyWorkspace();
    }
}

TEST_F (WorkspacePitchTimeTest, AReversedClipPlaysItsSourceBackwards)
{
    ASSERT_NO_FATAL_FAILURE (openOneClipPackage ("Backwards", tone ("backwards")));
    chooseFromClipMenu (reverseItem);
    ASSERT_TRUE (waitForClipAudio()) << status();
    expectClipPlaysBackwards();

    // Forward again: the source plays, with nothing to render.
    chooseFromClipMenu (reverseItem);
    EXPECT_FALSE (renderPending());
    EXPECT_EQ (clipAudioSha256 (pageClip()), pageClip().assetSha256);
    // Undo brings the reversed clip back, and its render with it from the cache.
    workspace->editCycle().undo();
    ASSERT_TRUE (waitForClipAudio()) << status();
    expectClipPlaysBackwards();
}

TEST_F (WorkspacePitchTimeTest, ARenderThatNoLongerFitsTheClipIsDropped)
{
    ASSERT_NO_FATAL_FAILURE (openOneClipPackage ("Stale", tone ("stale")));
    auto& cycle = workspace->editCycle();

    // Undone before the render lands: the clip stays forward and the undo's word stays.
    chooseFromClipMenu (reverseItem);
    ASSERT_TRUE (renderPending());
    cycle.undo();
    ASSERT_TRUE (waitUntilNoRenderPending());
    EXPECT_FALSE (isPitchTimeActive (pageClip()));
    EXPECT_EQ (status(), "Undone");
    EXPECT_EQ (cycle.media.size(), 1u);  // the source alone

    // Stretched twice before the first lands: only the second length is adopted.
    workspace->timeline().onStretchClip (clipId, 36000);
    workspace->timeline().onStretchClip (clipId, 30000);
    ASSERT_TRUE (waitForClipAudio()) << status();
    ASSERT_TRUE (waitUntilNoRenderPending());
    EXPECT_EQ (pageClip().timelineDurationFrames, 30000);
    EXPECT_EQ (pitchTimeSettings (pageClip())->processedFrames, 30000);
    EXPECT_FALSE (cycle.status.isProblem()) << status();
    EXPECT_TRUE (bounce ("stretched").ok);

    // A render for a project that was replaced meanwhile changes nothing in the new one.
    selectClip();  // the undo above restored the selection of the opened project: none
    chooseFromClipMenu (reverseItem);
    ASSERT_TRUE (renderPending());
    workspace->resetToNewProject ("Other");
    EXPECT_FALSE (renderPending());
    ASSERT_TRUE (waitUntilNoRenderPending());
    EXPECT_TRUE (status().isEmpty()) << status();
    EXPECT_TRUE (cycle.media.empty());
}

TEST_F (WorkspacePitchTimeTest, AFailedRenderIsShownAndLeavesTheClipAsItWas)
{
    ASSERT_NO_FATAL_FAILURE (openOneClipPackage ("Changed", tone ("changed")));
    // The source changes on disk after it was verified.
    const auto source = package.getChildFile (findAsset (workspace->editCycle().project(), pageClip().assetSha256)->path);
    ASSERT_TRUE (source.replaceWithText ("not the sound any more"));
    chooseFromClipMenu (reverseItem);
    ASSERT_TRUE (waitUntilNoRenderPending());
    EXPECT_EQ (status(), "Pitch/time failed: The source media is missing or changed on disk; nothing was rendered. Nothing was changed.");
    EXPECT_TRUE (workspace->editCycle().status.isProblem());
    EXPECT_TRUE (isReversed (pageClip()));
    EXPECT_FALSE (clipAudioPresent());
    EXPECT_TRUE (stagingFolders().isEmpty()) << stagingFolders().joinIntoString (", ");
}

TEST_F (WorkspacePitchTimeTest, AReopenedProjectRendersWhatItsClipsMiss)
{
    ASSERT_NO_FATAL_FAILURE (openOneClipPackage ("Reopened", tone ("reopened")));
    chooseFromClipMenu (reverseItem);
    ASSERT_TRUE (waitForClipAudio()) << status();
    workspace->saveProject();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([this] { return status() == "Project saved."; }, std::chrono::seconds (20))) << status();
    const auto saved = pitchTimeSettings (pageClip()).value();
    destroyWorkspace();

    // Without its cache, and with it: the page the program starts reopens the project and the
    // clip plays backwards again, from the same render.
    for (const bool deleteCache : { true, false })
    {
        SCOPED_TRACE (deleteCache ? "cache deleted" : "cache kept");
        if (deleteCache)
        {
            ASSERT_TRUE (package.getChildFile ("cache").deleteRecursively());
        }
        makeWorkspace();
        ASSERT_EQ (workspace->editCycle().projectFolder(), package);
        ASSERT_TRUE (waitForClipAudio()) << status();
        EXPECT_EQ (clipAudioSha256 (pageClip()), saved.processedSha256);
        EXPECT_TRUE (pitchTimeCacheFile (package, saved.cacheKey).existsAsFile());
        EXPECT_FALSE (workspace->editCycle().history.hasUnsavedChanges());
        expectClipPlaysBackwards();
        EXPECT_TRUE (bounce ("reopened").ok);
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([this] { return status().endsWith ("all media verified"); }, std::chrono::seconds (20)))
            << status();
        destroyWorkspace();
    }
}
