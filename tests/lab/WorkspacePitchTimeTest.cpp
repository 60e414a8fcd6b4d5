#include "PitchTimePage.h"

#include "audio/ClipPitchTime.h"
#include "lab/ControlState.h"
#include "model/PitchTimeEdits.h"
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

// The verification runs render what is missing on their own thread: the clip plays its render as
// the call returns, the background render of the same clip no longer pending; its late completion
// changes nothing, and a second call finds nothing to render.
TEST_F (WorkspacePitchTimeTest, MissingRendersAreMadeOnTheCallersThreadWhenAsked)
{
    ASSERT_NO_FATAL_FAILURE (openOneClipPackage ("Now", tone ("now")));
    {
        JobGate gate (*workspace);
        chooseFromClipMenu (reverseItem);
        EXPECT_TRUE (renderPending());
        EXPECT_EQ (workspace->pitchTime().renderMissingNow(), 1);
        EXPECT_FALSE (renderPending());
        ASSERT_TRUE (clipAudioPresent());
        EXPECT_EQ (pitchTimeSettings (pageClip())->processedSha256.length(), 64);
        expectClipPlaysBackwards();
        EXPECT_EQ (workspace->pitchTime().renderMissingNow(), 0);
    }
    const auto rendered = clipAudioSha256 (pageClip());
    ASSERT_TRUE (waitUntilNoRenderPending());
    EXPECT_EQ (clipAudioSha256 (pageClip()), rendered);
    EXPECT_FALSE (workspace->editCycle().status.isProblem()) << status();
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

TEST_F (WorkspacePitchTimeTest, RenderingMissingClipsNowStoresTheirRendersBeforeTheCallReturns)
{
    ASSERT_NO_FATAL_FAILURE (openOneClipPackage ("Now", tone ("now")));
    auto& w = *workspace;
    w.timeline().onStretchClip (clipId, 36000);
    const auto steps = w.editCycle().history.size();
    ASSERT_FALSE (clipAudioPresent());

    // No message runs in between: the background render of the stretch cannot have landed yet.
    EXPECT_EQ (w.pitchTime().renderMissingNow(), 1);
    EXPECT_TRUE (clipAudioPresent());
    const auto settings = pitchTimeSettings (pageClip()).value();
    EXPECT_EQ (settings.processedFrames, 36000);
    EXPECT_TRUE (pitchTimeCacheFile (package, settings.cacheKey).existsAsFile());
    EXPECT_TRUE (bounce ("now").ok);
    EXPECT_EQ (w.editCycle().history.size(), steps);
    EXPECT_TRUE (w.editCycle().history.hasUnsavedChanges());
    EXPECT_EQ (w.pitchTime().renderMissingNow(), 0);

    // The background render of the same key lands later and finds the clip playing it already.
    ASSERT_TRUE (waitUntilNoRenderPending());
    EXPECT_FALSE (w.editCycle().status.isProblem()) << status();
    EXPECT_FALSE (panel().info.contains ("failed")) << panel().info;
    EXPECT_EQ (clipAudioSha256 (pageClip()), settings.processedSha256);
    EXPECT_TRUE (stagingFolders().isEmpty()) << stagingFolders().joinIntoString (", ");
}

namespace
{
using Slider = LabWorkspace::Slider;

// The PITCH / TIME tab of the page with its one clip selected and the preview hand-off listened to.
class PitchTimePanelTest : public WorkspacePitchTimeTest
{
protected:
    void openPanel (const juce::String& name)
    {
        ASSERT_NO_FATAL_FAILURE (openOneClipPackage (name, tone (name.toLowerCase())));
        listenToAudition();
        workspace->setLowerTab (LowerTab::pitchTime);
        ASSERT_TRUE (workspace->slider (Slider::pitch).isVisible());
    }

    juce::String info() const { return panel().info; }
};
} // namespace

TEST_F (PitchTimePanelTest, PreviewPlaysTheSettingsAndApplyThenTakesThatRender)
{
    ASSERT_NO_FATAL_FAILURE (openPanel ("Preview"));
    auto& w = *workspace;
    const auto steps = w.editCycle().history.size();
    EXPECT_FALSE (w.button (Button::preview).isEnabled()) << "neutral settings have nothing to preview";
    moveSlider (Slider::pitch, 3);
    moveSlider (Slider::length, 1.25);
    press (Button::preview);
    EXPECT_TRUE (panel().busy);
    EXPECT_EQ (info(), "Rendering preview...");
    for (auto b : { Button::preview, Button::ab, Button::apply })
        EXPECT_FALSE (w.button (b).isEnabled()) << "busy";
    EXPECT_TRUE (w.slider (Slider::pitch).isEnabled()) << "the sliders stay";

    ASSERT_TRUE (waitUntilPanelIdle());
    EXPECT_TRUE (info().startsWith ("Preview: 0:00.625, ")) << info();
    ASSERT_EQ (auditioned.size(), 1);
    EXPECT_EQ (juce::File (auditioned[0]), w.pitchTime().previewFile());
    EXPECT_TRUE (juce::File (auditioned[0]).isAChildOf (package.getChildFile ("cache/pt"))) << auditioned[0];
    EXPECT_EQ (w.button (Button::ab).getButtonText(), "A / B: NEW");
    EXPECT_FALSE (pitchTimeSettings (pageClip()).has_value()) << "a preview leaves the clip as it was";
    EXPECT_EQ (w.editCycle().history.size(), steps);

    // The same settings: the staged render is applied at once, with nothing rendered again.
    press (Button::apply);
    EXPECT_EQ (w.pendingJobs(), 0u);
    EXPECT_FALSE (panel().busy);
    EXPECT_TRUE (info().startsWith ("Applied: 0:00.625")) << info();
    const auto applied = pitchTimeSettings (pageClip());
    ASSERT_TRUE (applied.has_value());
    EXPECT_EQ (applied->pitchSemitones, 3.0);
    EXPECT_EQ (applied->timeRatio, 1.25);
    EXPECT_EQ (pageClip().timelineDurationFrames, 30000);
    EXPECT_EQ (applied->processedFrames, 30000);
    EXPECT_TRUE (clipAudioPresent());
    EXPECT_FALSE (renderPending());
    EXPECT_EQ (w.editCycle().history.size(), steps + 1) << "one undo step";
    EXPECT_TRUE (w.pitchTime().panelMatchesClip());
    EXPECT_FALSE (w.button (Button::apply).isEnabled());
    EXPECT_TRUE (bounce ("applied").ok);

    // Back to neutral: APPLY takes pitch/time off the clip.
    moveSlider (Slider::pitch, 0);
    moveSlider (Slider::length, 1.0);
    press (Button::apply);
    EXPECT_EQ (info(), "Neutral settings: pitch/time removed.");
    EXPECT_FALSE (pitchTimeSettings (pageClip()).has_value());
    EXPECT_EQ (pageClip().timelineDurationFrames, 24000);
    EXPECT_EQ (w.pendingJobs(), 0u);
}

TEST_F (PitchTimePanelTest, ApplyWithoutAPreviewRendersOnceAndStoresOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE (openPanel ("Apply"));
    auto& w = *workspace;
    const auto steps = w.editCycle().history.size();
    moveSlider (Slider::fine, 40);
    press (Button::apply);
    EXPECT_EQ (info(), "Applying pitch/time...");
    EXPECT_TRUE (renderPending()) << "the clip waits for its render";
    ASSERT_TRUE (waitUntilPanelIdle());
    EXPECT_TRUE (info().startsWith ("Applied: 0:00.500, ")) << info();
    EXPECT_EQ (pitchTimeSettings (pageClip())->pitchCents, 40.0);
    EXPECT_TRUE (clipAudioPresent());
    EXPECT_EQ (w.editCycle().history.size(), steps + 1);
    EXPECT_TRUE (auditioned.isEmpty()) << "applying plays nothing";

    // BYPASS keeps the settings and plays the source; REVERT takes them off.
    press (Button::bypass);
    EXPECT_EQ (status(), "Bypassed: the original plays; settings kept.");
    EXPECT_TRUE (pitchTimeSettings (pageClip())->bypass);
    EXPECT_TRUE (w.button (Button::bypass).getToggleState());
    EXPECT_EQ (clipAudioSha256 (pageClip()), pageClip().assetSha256);
    press (Button::bypass);
    EXPECT_EQ (status(), "Pitch/time on.");
    EXPECT_TRUE (clipAudioPresent()) << "its render is still decoded";
    press (Button::revert);
    EXPECT_EQ (status(), "Pitch/time removed; the original clip is back.");
    EXPECT_FALSE (pitchTimeSettings (pageClip()).has_value());
    EXPECT_EQ (w.slider (Slider::fine).getValue(), 0.0);
    EXPECT_FALSE (w.button (Button::revert).isEnabled());
    w.editCycle().undo();
    EXPECT_EQ (pitchTimeSettings (pageClip())->pitchCents, 40.0) << "undo brings them back";
}

TEST_F (PitchTimePanelTest, PreviewPressedTwiceWhileItRendersQueuesOneJob)
{
    ASSERT_NO_FATAL_FAILURE (openPanel ("Twice"));
    auto& w = *workspace;
    moveSlider (Slider::pitch, -2);
    JobGate gate (w);
    press (Button::preview);
    // Busy disables PREVIEW; the page's own caller (A / B starting a preview) is refused as well.
    EXPECT_FALSE (w.button (Button::preview).isEnabled());
    w.pitchTime().preview();
    w.pitchTime().toggleAudition();
    EXPECT_EQ (w.pendingJobs(), 2u) << "the gate and one render";
    gate.release();
    ASSERT_TRUE (waitUntilPanelIdle());
    EXPECT_EQ (auditioned.size(), 1);
}

TEST_F (PitchTimePanelTest, AbRendersTheOriginalOnceThenSwitchesBetweenStoredSides)
{
    ASSERT_NO_FATAL_FAILURE (openPanel ("Sides"));
    auto& w = *workspace;
    moveSlider (Slider::pitch, 5);
    // Without a preview, A / B starts one.
    press (Button::ab);
    EXPECT_EQ (info(), "Rendering preview...");
    ASSERT_TRUE (waitUntilPanelIdle());
    ASSERT_EQ (auditioned.size(), 1);
    const auto processed = auditioned[0];

    press (Button::ab);
    EXPECT_EQ (info(), "Preparing the original for A/B...");
    ASSERT_TRUE (waitUntilPanelIdle());
    ASSERT_EQ (auditioned.size(), 2);
    const auto original = auditioned[1];
    EXPECT_NE (original, processed);
    EXPECT_EQ (w.button (Button::ab).getButtonText(), "A / B: ORIGINAL");
    // The original went through the processor unchanged: the source's samples, the source's length.
    EXPECT_EQ (w.pitchTime().panel().original->render.frames, 24000);

    for (const auto& expected : { processed, original, processed })
    {
        press (Button::ab);
        EXPECT_EQ (w.pendingJobs(), 0u) << "both sides are there";
        EXPECT_EQ (auditioned[auditioned.size() - 1], expected);
    }
    EXPECT_EQ (auditioned.size(), 5);
    EXPECT_EQ (w.button (Button::ab).getButtonText(), "A / B: NEW");

    // Another clip selected: both sides go, and the info line with them.
    w.timeline().onSelectClips ({});
    EXPECT_FALSE (panel().preview.has_value());
    EXPECT_FALSE (panel().original.has_value());
    EXPECT_TRUE (info().isEmpty());
}

TEST_F (PitchTimePanelTest, ARenderThatFinishesAfterAnEditIsDroppedAndBusyCleared)
{
    ASSERT_NO_FATAL_FAILURE (openPanel ("Edited"));
    auto& w = *workspace;
    moveSlider (Slider::pitch, 2);
    {
        JobGate gate (w);
        press (Button::preview);
        ASSERT_TRUE (panel().busy);
        // An edit of the clip while the preview renders.
        w.timeline().onSetFades (clipId, 480, 0);
        ASSERT_EQ (pageClip().fadeInFrames, 480);
    }
    ASSERT_TRUE (waitUntilPanelIdle());
    EXPECT_FALSE (panel().busy);
    EXPECT_FALSE (panel().preview.has_value());
    EXPECT_TRUE (auditioned.isEmpty());
    EXPECT_TRUE (w.button (Button::preview).isEnabled());
}

TEST_F (PitchTimePanelTest, SourceTempoIsTypedWithItsUnitAndClearedByEmptyingTheBox)
{
    ASSERT_NO_FATAL_FAILURE (openPanel ("Tempo"));
    auto& w = *workspace;
    auto& box = w.box (LabWorkspace::Box::sourceTempo);
    EXPECT_EQ (box.getTextWhenNothingSelected(), "BPM");
    box.setText ("128 bpm", juce::sendNotificationSync);
    EXPECT_EQ (pitchTimeSettings (pageClip())->sourceBpm, 128.0);
    EXPECT_EQ (status(), "Source tempo 128.00 BPM. Turn on Follow tempo to match the project tempo.");
    EXPECT_EQ (box.getText(), "128");
    const auto steps = w.editCycle().history.size();
    box.setText ("128", juce::sendNotificationSync);
    EXPECT_EQ (w.editCycle().history.size(), steps) << "the same tempo changes nothing";

    box.setText ("", juce::sendNotificationSync);
    EXPECT_EQ (status(), "Source tempo cleared.");
    EXPECT_FALSE (pitchTimeSettings (pageClip()).has_value());

    // A refusal of the model is shown; the clip stays as it was.
    box.setText ("900", juce::sendNotificationSync);
    EXPECT_EQ (status(), "Source tempo must be between 20 and 400 BPM.");
    EXPECT_TRUE (w.editCycle().status.isProblem());
    EXPECT_FALSE (pitchTimeSettings (pageClip()).has_value());
}

TEST_F (PitchTimePanelTest, SyncingAClipCarriesWholeSemitonesOutOfTheCents)
{
    ASSERT_NO_FATAL_FAILURE (openPanel ("Carry"));
    auto& w = *workspace;
    PitchTimeSettings stored;
    stored.pitchSemitones = 2.5;
    stored.pitchCents = 90;
    ASSERT_TRUE (w.editCycle().commitOrRefuse (setPitchTime (w.editCycle().project(), clipId, stored)).wasOk());
    EXPECT_EQ (w.slider (Slider::pitch).getValue(), 3.0);
    EXPECT_EQ (w.slider (Slider::fine).getValue(), 40.0);
    EXPECT_TRUE (w.pitchTime().panelMatchesClip());
    // A LENGTH move keeps the shift: PITCH and FINE still add up to 3.4 semitones.
    moveSlider (Slider::length, 1.5);
    const auto& edited = panel().edited;
    EXPECT_DOUBLE_EQ (edited.pitchSemitones + edited.pitchCents / 100.0, 3.4);
    EXPECT_EQ (edited.timeRatio, 1.5);
}

TEST_F (PitchTimePanelTest, ARebuiltRenderThatDiffersIsReportedAndMarksTheProjectUnsaved)
{
    ASSERT_NO_FATAL_FAILURE (openPanel ("Differs"));
    auto& w = *workspace;
    // The clip names a render that is not the one its settings make (and that is not there).
    PitchTimeSettings stored;
    stored.reverse = true;
    stored.processedSha256 = juce::String::repeatedString ("ab", 32);
    stored.cacheKey = "gone";
    stored.processedFrames = 24000;
    stored.processedChannels = 1;
    ASSERT_TRUE (setPitchTime (w.editCycle().project(), clipId, stored).wasOk());
    w.saveProject();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([this] { return status() == "Project saved."; }, std::chrono::seconds (20))) << status();
    destroyWorkspace();

    makeWorkspace();
    ASSERT_TRUE (waitForClipAudio()) << status();
    ASSERT_TRUE (waitUntilNoRenderPending());
    EXPECT_EQ (status(), "A pitch/time render was rebuilt and differs from the saved one; the clip now uses the new render.");
    EXPECT_TRUE (workspace->editCycle().status.isProblem());
    EXPECT_TRUE (workspace->editCycle().history.hasUnsavedChanges());
    EXPECT_NE (clipAudioSha256 (pageClip()), stored.processedSha256);
    expectClipPlaysBackwards();
}

// A clip fitted to bars keeps its explicit length and tempo following through a PITCH move and
// APPLY: the panel remembers LENGTH as its slider holds it.
TEST_F (PitchTimePanelTest, APitchMoveKeepsAFittedClipsLengthAndTempoFollowing)
{
    ASSERT_NO_FATAL_FAILURE (openPanel ("Fitted"));
    auto& w = *workspace;
    // At 97 BPM a quarter bar is 1.2371... of the clip: more digits than LENGTH's steps.
    w.box (LabWorkspace::Box::tempo).setText ("97", juce::sendNotificationSync);
    chooseFromClipMenu (fitQuarterBarItem);
    ASSERT_TRUE (waitForClipAudio()) << status();
    const auto fitted = pitchTimeSettings (pageClip()).value();
    ASSERT_GT (fitted.targetFrames, 0);
    ASSERT_TRUE (fitted.followTempo);
    EXPECT_NEAR (w.slider (Slider::length).getValue(), 1.24, 1e-12);
    EXPECT_TRUE (w.pitchTime().panelMatchesClip());

    moveSlider (Slider::pitch, 2);
    EXPECT_EQ (panel().edited.targetFrames, fitted.targetFrames);
    EXPECT_TRUE (panel().edited.followTempo);
    press (Button::apply);
    ASSERT_TRUE (waitUntilPanelIdle());
    const auto applied = pitchTimeSettings (pageClip()).value();
    EXPECT_EQ (applied.pitchSemitones, 2.0);
    EXPECT_EQ (applied.targetFrames, fitted.targetFrames);
    EXPECT_TRUE (applied.followTempo);
    EXPECT_EQ (pageClip().timelineDurationFrames, fitted.targetFrames);
    EXPECT_TRUE (info().startsWith ("Applied: ")) << info();
}

// A / B goes on where the side that plays had reached, carried through the source: the new side
// lasts 30000 frames at 1.25, the original 24000. PREVIEW always starts its render from the top.
TEST_F (PitchTimePanelTest, AbGoesOnFromWhereThePlayingSideHadReached)
{
    ASSERT_NO_FATAL_FAILURE (openPanel ("Continue"));
    moveSlider (Slider::length, 1.25);
    press (Button::preview);
    ASSERT_TRUE (waitUntilPanelIdle());
    ASSERT_EQ (auditionStarts.size(), 1u);
    EXPECT_EQ (auditionStarts[0], 0.0);
    ASSERT_EQ (panel().preview->render.frames, 30000);

    const auto ab = [this] (double reachedFrames, bool playing) {
        auditionReached = reachedFrames / 48000.0;
        auditionPlaying = playing;
        press (Button::ab);
        EXPECT_TRUE (waitUntilPanelIdle());
        return auditionStarts.back() * 48000.0;
    };
    // The original is rendered while the new side plays on: it starts where the new side is when it arrives.
    EXPECT_DOUBLE_EQ (ab (15000, true), 12000.0);
    EXPECT_EQ (auditioned.size(), 2);
    EXPECT_EQ (panel().side, AuditionSide::original);
    EXPECT_DOUBLE_EQ (ab (6000, true), 7500.0) << "back to the new side";
    EXPECT_DOUBLE_EQ (ab (7500, true), 6000.0) << "the stored original";
    EXPECT_EQ (ab (9000, false), 0.0) << "the audition had stopped: from the beginning";
    EXPECT_EQ (ab (30000, true), 0.0) << "the new side at its end: the original from its beginning";
    EXPECT_EQ (auditioned.size(), 6);

    // New settings while the original plays: A / B renders them and goes on from the original's position.
    ASSERT_EQ (panel().side, AuditionSide::original);
    moveSlider (Slider::pitch, 2);
    EXPECT_DOUBLE_EQ (ab (4800, true), 6000.0);
    EXPECT_EQ (auditioned.size(), 7);
    EXPECT_NE (auditioned[6], auditioned[0]) << "a render of the new settings";
    // PREVIEW of further settings starts from the top, whatever plays.
    moveSlider (Slider::pitch, 4);
    auditionReached = 0.2;
    press (Button::preview);
    ASSERT_TRUE (waitUntilPanelIdle());
    EXPECT_EQ (auditioned.size(), 8);
    EXPECT_EQ (auditionStarts.back(), 0.0);
}

// The verification runs never return to the message loop between their steps: their apply and
// their reopen render on the calling thread, and the clip plays at once.
TEST_F (WorkspacePitchTimeTest, ApplyNowAndTheVerifiedReopenRenderWithoutTheMessageLoop)
{
    ASSERT_NO_FATAL_FAILURE (openOneClipPackage ("At once", tone ("at once")));
    auto& w = *workspace;
    const auto steps = w.editCycle().history.size();
    const auto length = pageClip().timelineDurationFrames;
    PitchTimeSettings settings;
    settings.pitchSemitones = 5.0;
    settings.timeRatio = 1.25;
    ASSERT_TRUE (w.pitchTime().applyNow (clipId, settings)) << status();
    EXPECT_FALSE (renderPending());
    EXPECT_TRUE (clipAudioPresent());
    EXPECT_EQ (pageClip().timelineDurationFrames, length * 5 / 4);
    EXPECT_EQ (w.editCycle().history.size(), steps + 1);
    const auto applied = pitchTimeSettings (pageClip()).value();
    EXPECT_TRUE (pitchTimeCacheFile (package, applied.cacheKey).existsAsFile());
    const auto before = bounce ("before");
    ASSERT_TRUE (before.ok) << before.error;
    EXPECT_FALSE (w.pitchTime().applyNow ("no such clip", settings));

    w.saveProject();
    ASSERT_TRUE (w.waitForJobs (20000));
    ASSERT_TRUE (package.getChildFile ("cache").deleteRecursively());
    w.resetToNewProject ("Other");
    ASSERT_TRUE (w.openAndVerifyProject (package));
    EXPECT_EQ (status(), "Project opened. All recordings verified.");
    EXPECT_FALSE (renderPending());
    ASSERT_TRUE (clipAudioPresent());
    EXPECT_EQ (clipAudioSha256 (pageClip()), applied.processedSha256);
    EXPECT_TRUE (pitchTimeCacheFile (package, applied.cacheKey).existsAsFile());
    EXPECT_EQ (bounce ("after").sha256, before.sha256);

    // The render the adoption queued in the background arrives later and changes nothing.
    ASSERT_TRUE (waitUntilNoRenderPending());
    EXPECT_FALSE (w.editCycle().status.isProblem()) << status();
    EXPECT_EQ (clipAudioSha256 (pageClip()), applied.processedSha256);
    EXPECT_TRUE (stagingFolders().isEmpty()) << stagingFolders().joinIntoString (", ");
}
