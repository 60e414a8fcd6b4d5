/*
 * Checks what switching between PLAY, BRAXEL, Library and LAB does to the composer and what it
 * asks of the caller. setWorkspaceMode changes the flow and the mode in place, while stopping,
 * unloading or loading a sound comes back as fields of a ModeSwitch, which the tests read instead
 * of playing audio. The restored drafts must be taken over first, as the Workspace fixture does;
 * before that a switch leaves the composer alone.
 */
#include "braxel/workbench/WorkspaceModes.h"

#include "WorkbenchFixtures.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
struct Workspace
{
    SessionView view = qvtest::readyView();
    GenerationFlow flow;
    WorkbenchMode mode = WorkbenchMode::play;
    PreviewStatus preview;

    // The two drafts come from different places: PLAY's from playRecipe, BRAXEL's from the prompt,
    // duration, variants and options of the view. They get different values here so that a mix-up
    // shows.
    Workspace()
    {
        view.playRecipe = { "play kick", 2.0, 1, {} };
        view.prompt = "braxel pad";
        view.durationSec = 9.0;
        view.variants = 3;
        view.options.operation = "inpaint";
        view.options.endSec = 5.0;
        takeRestoredDrafts (flow, view, mode);
    }

    // The mode is passed by reference and updated by the call, so consecutive calls walk from one
    // mode to the next.
    ModeSwitch go (WorkbenchMode to) { return setWorkspaceMode (flow, mode, to, view, preview, true); }

    // Selects a kept Library sound whose audio is local.
    SoundItem selectKeptSound()
    {
        const auto kept = qvtest::sound ("k", true, true);
        view.libraryItems = { kept };
        view.selectedId = kept.artifactId;
        return kept;
    }
};
} // namespace

// The composer keeps one draft per mode: what was typed in PLAY comes back exactly after BRAXEL,
// and BRAXEL keeps its own.
TEST (WorkspaceModes, DraftsAreKeptAcrossPlayBraxelAndBack)
{
    Workspace w;
    // A reference, because each switch refills this same composer; the edits below reach a draft
    // only when the mode is left.
    auto& c = w.flow.composer;
    EXPECT_EQ (c.prompt, "play kick");
    c.prompt = "play kick, drier";
    c.playDurationSec = 1.25;
    c.candidates = 2;
    c.options.bpm = 128.0;

    w.go (WorkbenchMode::braxel);
    EXPECT_EQ (w.mode, WorkbenchMode::braxel);
    EXPECT_EQ (c.prompt, "braxel pad");
    EXPECT_EQ (c.braxelDurationSec, 9.0);
    EXPECT_EQ (c.candidates, 3);
    EXPECT_EQ (c.options.operation, "inpaint");
    c.prompt = "braxel pad, darker";
    c.options.endSec = 6.0;

    w.go (WorkbenchMode::library);
    w.go (WorkbenchMode::play);
    EXPECT_EQ (c.prompt, "play kick, drier");
    EXPECT_EQ (c.playDurationSec, 1.25);
    // The test set only the number, so the text shown for the duration has to be rebuilt from it
    // on return.
    EXPECT_EQ (c.durationText, "1.25");
    EXPECT_EQ (c.candidates, 2);
    EXPECT_EQ (c.options.bpm, 128.0);
    EXPECT_EQ (c.options.operation, "text");
    EXPECT_EQ (c.lastCommittedPrompt, "play kick, drier");
    // The undo history does not survive a switch, so undo cannot bring one mode's text into the
    // other's prompt.
    EXPECT_TRUE (c.promptUndo.isEmpty());

    w.go (WorkbenchMode::braxel);
    EXPECT_EQ (c.prompt, "braxel pad, darker");
    EXPECT_EQ (c.options.endSec, 6.0);
    EXPECT_EQ (c.options.operation, "inpaint");
}

TEST (WorkspaceModes, BeforeTheDraftsAreLoadedTheComposerIsLeftAlone)
{
    GenerationFlow flow;
    flow.composer.prompt = "typed early";
    auto mode = WorkbenchMode::play;
    const auto view = qvtest::readyView();
    setWorkspaceMode (flow, mode, WorkbenchMode::braxel, view, {}, true);
    EXPECT_EQ (flow.composer.prompt, "typed early");
    // Nothing is stored either: early text saved as a draft here would be mistaken for a restored
    // one.
    EXPECT_EQ (flow.playDraft.prompt, "");
}

TEST (WorkspaceModes, SameModeChangesNothing)
{
    Workspace w;
    w.flow.selectFirstNewResult = true;
    w.flow.composer.prompt = "unsaved";
    const auto s = w.go (WorkbenchMode::play);
    EXPECT_FALSE (s.changed);
    EXPECT_FALSE (s.dropFocus);
    EXPECT_TRUE (s.commands.empty());
    EXPECT_TRUE (w.flow.selectFirstNewResult);
    // The draft still holds the restored prompt, as the typed text is stored only on a real change
    // of mode.
    EXPECT_EQ (w.flow.playDraft.prompt, "play kick");
}

TEST (WorkspaceModes, EnteringAndLeavingLab)
{
    Workspace w;
    w.flow.selectFirstNewResult = true;
    auto s = w.go (WorkbenchMode::lab);
    EXPECT_TRUE (s.stopPreview);
    EXPECT_FALSE (s.stopLabPlayback);
    EXPECT_TRUE (s.dropFocus);
    EXPECT_FALSE (w.flow.selectFirstNewResult);
    // Clearing the flag in the flow is not enough; one command passes the change on. The size is
    // asserted because the next line reads the first entry.
    ASSERT_EQ (s.commands.size(), 1u);
    EXPECT_EQ (s.commands[0], WorkbenchCommand::setSelectFirstResult (false));

    s = w.go (WorkbenchMode::braxel);
    EXPECT_FALSE (s.stopPreview);
    EXPECT_TRUE (s.stopLabPlayback);
    EXPECT_TRUE (s.dropFocus);
    EXPECT_FALSE (s.unloadPreview) << "the preview held no LAB sound";

    s = w.go (WorkbenchMode::library);
    EXPECT_FALSE (s.stopPreview || s.stopLabPlayback || s.dropFocus);
}

TEST (WorkspaceModes, LeavingLabAfterALabPreviewBringsBackTheLibrarySoundPaused)
{
    Workspace w;
    w.mode = WorkbenchMode::lab;
    // The prefix of the key marks the preview as a LAB sound, which is what separates this case
    // from the previous test.
    w.preview.key = "lab:/projects/a/renders/mix.wav";
    auto s = w.go (WorkbenchMode::library);
    EXPECT_TRUE (s.unloadPreview);
    EXPECT_EQ (s.loadSoundId, "") << "no Library sound is selected";

    const auto kept = w.selectKeptSound();
    // The mode is set back by hand, as the call above has moved it on; the preview's key still
    // names the LAB sound.
    w.mode = WorkbenchMode::lab;
    s = w.go (WorkbenchMode::play);
    EXPECT_TRUE (s.unloadPreview);
    EXPECT_EQ (s.loadSoundId, kept.artifactId);
    EXPECT_EQ (s.loadSoundFile, kept.file);

    // A Library sound without local audio cannot be loaded.
    w.view.libraryItems = { qvtest::sound ("k", false, true) };
    w.mode = WorkbenchMode::lab;
    EXPECT_EQ (w.go (WorkbenchMode::play).loadSoundId, "");
}

TEST (WorkspaceModes, LeavingBraxelWithItsSourceInThePreview)
{
    Workspace w;
    w.mode = WorkbenchMode::braxel;
    w.preview.key = "source:" + juce::String::repeatedString ("5", 64);
    w.preview.showsSource = true;
    auto s = w.go (WorkbenchMode::play);
    EXPECT_TRUE (s.unloadPreview);
    EXPECT_EQ (s.loadSoundId, "");

    const auto kept = w.selectKeptSound();
    w.mode = WorkbenchMode::braxel;
    s = w.go (WorkbenchMode::library);
    // With a sound to load there is no separate unload, unlike on leaving LAB, where both are
    // asked for. Without a selection, as above, the source is only unloaded.
    EXPECT_FALSE (s.unloadPreview);
    EXPECT_EQ (s.loadSoundId, kept.artifactId);

    // Entering BRAXEL keeps the source where it is.
    w.mode = WorkbenchMode::play;
    s = w.go (WorkbenchMode::braxel);
    EXPECT_FALSE (s.unloadPreview);
    EXPECT_EQ (s.loadSoundId, "");
}

TEST (WorkspaceModes, StartsInPlayOnAFirstRunOrAPendingQuickStart)
{
    EXPECT_EQ (initialMode ({}), WorkbenchMode::braxel);
    EXPECT_EQ (initialMode ({ true, false, false, false }), WorkbenchMode::play);
    EXPECT_EQ (initialMode ({ false, true, false, false }), WorkbenchMode::play);
    // Either of the first two flags is enough for PLAY; the last two do not lead there, even
    // together.
    EXPECT_EQ (initialMode ({ false, false, true, true }), WorkbenchMode::braxel);
}
