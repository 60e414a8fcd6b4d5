/*
 * Checks computeControlState, which turns the project, the control in use and the transport facts
 * into one plain description of what the window should show. Each test changes one of those inputs
 * and computes the state again; no widget is needed. An optional text or value left empty means
 * that the control is to be left alone, which differs from an empty string, which clears it. The
 * later tests check the entries of the clip and track menus by id.
 */
#include "LabEditFixture.h"

#include "lab/ClipCommands.h"
#include "lab/ControlState.h"
#include "model/TempoEdits.h"

using namespace labtest;
namespace commands = marrowick::lab::commands;

namespace
{
class ControlStateTest : public LabEditFixture
{
public:
    void SetUp() override { adoptStandardProject(); }

    // The defaults stand for no control in use and a transport at rest, so a test passes only the
    // facts it is about. The state is a snapshot: after an edit it has to be computed again.
    ControlState state (ControlFocus focus = {}, TransportFacts transport = {}) const
    {
        return computeControlState (cycle, focus, transport);
    }
};
} // namespace

TEST_F (ControlStateTest, WithoutASelectedClipItsControlsAreEmptyAndDisabled)
{
    const auto s = state();
    EXPECT_FALSE (s.clipGainEnabled);
    EXPECT_FALSE (s.fadeBoxesEnabled);
    EXPECT_FALSE (s.trackPanEnabled);
    EXPECT_FALSE (s.fadeButtonsEnabled);
    EXPECT_FALSE (s.splitCopyCutEnabled);
    EXPECT_EQ (s.fadeInText, juce::String());
    EXPECT_EQ (s.fadeOutText, juce::String());
    // No value at all, whereas the fade boxes above get an empty text that clears them.
    EXPECT_FALSE (s.clipGainDb.has_value());
    EXPECT_FALSE (s.undoEnabled);
    // Emptied even while one has the focus: there is nothing to type a fade for.
    EXPECT_EQ (state ({ false, false, true, true }).fadeInText, juce::String());
}

TEST_F (ControlStateTest, ASelectedClipShowsItsValuesUnlessAControlIsInUse)
{
    ASSERT_TRUE (commands::applyTypedFades (cycle, "0", "0").wasOk());  // no clip selected: nothing
    commands::selectClip (cycle, a);
    // Stored in whole frames, 20.4 ms becomes about 979 of them, and the box shows it rounded to
    // 20 ms. This is also the recorded edit that enables undo below.
    ASSERT_TRUE (commands::applyTypedFades (cycle, "10", "20.4").wasOk());
    // Written straight into the project without a commit; the state reads the project as it
    // stands.
    cycle.project().tracks[0].pan = -0.25;
    cycle.project().tracks[0].clips[0].gainDb = -3.0;

    auto s = state();
    EXPECT_TRUE (s.clipGainEnabled && s.fadeBoxesEnabled && s.trackPanEnabled && s.fadeButtonsEnabled && s.splitCopyCutEnabled);
    EXPECT_EQ (s.fadeInText, juce::String ("10 ms"));
    EXPECT_EQ (s.fadeOutText, juce::String ("20 ms"));
    // Comparing the optional with a number also fails when it holds nothing, so no separate
    // has_value check is needed.
    EXPECT_EQ (s.clipGainDb, -3.0);
    EXPECT_EQ (s.trackPan, -0.25);
    EXPECT_TRUE (s.undoEnabled);
    EXPECT_EQ (s.highlightedTrackId, cycle.project().tracks[0].trackId);

    // The flags run tempo, signature, fade in, fade out, clip gain, pan. The fade-out flag alone
    // is false, so that box is still filled while the others hold nothing, which keeps a refresh
    // from overwriting what the user is typing or dragging.
    s = state ({ true, true, true, false, true, true });
    EXPECT_FALSE (s.tempoText.has_value());
    EXPECT_FALSE (s.signatureText.has_value());
    EXPECT_FALSE (s.fadeInText.has_value());
    EXPECT_EQ (s.fadeOutText, juce::String ("20 ms"));
    EXPECT_FALSE (s.clipGainDb.has_value());
    EXPECT_FALSE (s.trackPan.has_value());
}

TEST_F (ControlStateTest, TempoAndSignatureBoxesReadTheProject)
{
    // Without a tempo the signature still reads 4/4; the two boxes are filled independently.
    EXPECT_EQ (state().tempoText, juce::String ("Not set"));
    EXPECT_EQ (state().signatureText, juce::String ("4/4"));
    ASSERT_TRUE (setTempoAndTimeSignature (cycle.project(), 127.5, 6, 8).wasOk());
    EXPECT_EQ (state().tempoText, juce::String ("127.5 BPM"));
    EXPECT_EQ (state().signatureText, juce::String ("6/8"));
}

TEST_F (ControlStateTest, MissingMediaDisablesRenderAndExport)
{
    auto s = state();
    EXPECT_TRUE (s.renderEnabled);
    EXPECT_EQ (s.renderTooltip, "Render the project offline to a new WAV inside the project (renders/), with provenance");
    EXPECT_FALSE (state ({}, { false, 0, 0.0, true }).renderEnabled);  // a render job is running

    // The clips stay in the project and only their media goes, so the tooltip has to name the
    // missing media as the reason.
    cycle.media.clear();
    s = state();
    EXPECT_TRUE (s.missingMedia);
    EXPECT_FALSE (s.renderEnabled);
    EXPECT_EQ (s.renderTooltip, "Some audible clips have missing media; locate or remove them first");
}

TEST_F (ControlStateTest, TransportFollowsThePlayheadAndTheProjectLength)
{
    // The facts are playing, playhead, the slider's present position and a running render. The
    // slider is at 0 while 36000 of 72000 frames is 0.5, so a new position is returned.
    auto s = state ({}, { true, 36000, 0.0, false });  // the project ends at 72000
    EXPECT_EQ (s.playText, "Pause");
    ASSERT_TRUE (s.seekPosition.has_value());
    EXPECT_DOUBLE_EQ (*s.seekPosition, 0.5);
    EXPECT_TRUE (s.transportEnabled);
    EXPECT_FALSE (state ({}, { false, 36000, 0.50005, false }).seekPosition.has_value());  // close enough: no repaint

    // An empty project has length 0, so there is nothing to divide by: the position becomes 0 and
    // the slider is sent back from 0.3.
    cycle.adoptProject (newProject ("Empty", 48000), {}, {});
    s = state ({}, { false, 0, 0.3, false });
    EXPECT_EQ (s.playText, "Play");
    EXPECT_FALSE (s.transportEnabled);
    EXPECT_EQ (s.seekPosition, 0.0);
    EXPECT_FALSE (s.renderEnabled);
}

// The PROJECT menu and the PITCH / TIME tab act with or without clips; each lower tab is shown as
// asked for.
TEST_F (ControlStateTest, TheProjectMenuAndThePitchTimeTabAlwaysAct)
{
    // The pass with clips must come first, since the empty project replaces the standard one for
    // the rest of the test.
    for (const bool withClips : { true, false })
    {
        if (! withClips)
            cycle.adoptProject (newProject ("Empty", 48000), {}, {});
        const auto s = state();
        EXPECT_TRUE (s.projectMenu.enabled) << withClips;
        EXPECT_EQ (s.projectMenu.tooltip, "Project: new, open, save, rename, reveal folder, fit in view");
        EXPECT_TRUE (s.pitchTimeTab.enabled) << withClips;
        EXPECT_EQ (s.pitchTimeTab.tooltip, "Independent pitch and length for the selected clip (drovelin pitch/time)");
    }
    for (auto tab : { LowerTab::clip, LowerTab::pitchTime, LowerTab::process })
        EXPECT_EQ (offeredLowerTab (tab), tab);
}

// RENDER NEW and EXPORT follow the render rule: audible clips with their media, no render running.
TEST_F (ControlStateTest, RenderAndExportFollowTheRenderRule)
{
    const auto ready = state();
    EXPECT_TRUE (ready.renderNew.enabled);
    EXPECT_TRUE (ready.exportButton.enabled);
    EXPECT_EQ (ready.renderNew.tooltip, "Render the project offline to a new WAV inside the project (renders/), with provenance");
    EXPECT_EQ (ready.exportButton.tooltip, "Render the project offline and save the WAV where you choose");
    TransportFacts rendering;
    // Set by name, so the other facts keep their defaults and the running job is the one
    // difference from the ready state.
    rendering.renderJobRunning = true;
    const auto busy = state ({}, rendering);
    EXPECT_FALSE (busy.renderNew.enabled);
    EXPECT_FALSE (busy.exportButton.enabled);
    cycle.adoptProject (newProject ("Empty", 48000), {}, {});
    EXPECT_FALSE (state().renderNew.enabled) << "nothing to render";
}

TEST_F (ControlStateTest, ThePlayButtonSaysWhyWithoutAnOutputDevice)
{
    EXPECT_EQ (state().playTooltip, "Play / pause (Space)");
    TransportFacts noDevice;
    // Only monitoring depends on the device. The transport stays enabled because the project still
    // has a length to seek in.
    noDevice.outputDevice = false;
    const auto s = state ({}, noDevice);
    EXPECT_EQ (s.playText, "Play");
    EXPECT_EQ (s.playTooltip, "No audio output device: LAB edits, saves and bounces, but cannot monitor.");
    EXPECT_TRUE (s.transportEnabled) << "seeking and stopping still work";
}

// With a clip selected every item of the clip menu that needs only that acts: no part is missing.
TEST_F (ControlStateTest, TheClipMenuOfASelectedClipHasEveryItemEnabled)
{
    commands::selectClip (cycle, a);
    const auto menu = clipMenu (cycle.project(), {});
    for (const int id : { 1, 2, 3, 4, 6, 7, 9, 31, 40, 41, 42, 43, 44, 45 })
    {
        // The ASSERT ends the test at a missing id before the pointer is read; the streamed id
        // tells which entry failed.
        const auto* item = marrowick::findMenuEntry (menu, id);
        ASSERT_NE (item, nullptr) << id;
        EXPECT_TRUE (item->enabled) << id;
    }
}

// The track menu's Channel Settings item is offered with the rest.
TEST_F (ControlStateTest, TheTrackMenuOffersChannelSettings)
{
    const auto& tracks = cycle.project().tracks;
    // Guards the index 1 used next, which would be out of range in a project with one track.
    ASSERT_GE (tracks.size(), 2u);
    const auto menu = trackMenu (cycle.project(), tracks[1].trackId, false);
    ASSERT_NE (marrowick::findMenuEntry (menu, 5), nullptr);
    EXPECT_TRUE (marrowick::findMenuEntry (menu, 5)->enabled);
    for (const int id : { 1, 2, 4, 6 })
        EXPECT_TRUE (marrowick::findMenuEntry (menu, id)->enabled) << id;
}
