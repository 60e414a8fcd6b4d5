/*
 * Runs transport commands on an edit cycle and checks what each leaves in the project, the view
 * settings, the status line and the engine. Input goes in through the transport, either as a
 * direct call, as text in the tempo boxes or as a grid popup result. Status texts are compared
 * word for word, so rewording a message means changing it here too. Several tests also compare the
 * history size, because switching a view setting must not become an undoable edit. Tests that
 * expect playback first open a silent output device.
 */
#include "LabEditFixture.h"

#include "lab/ClipCommands.h"
#include "lab/LabTransport.h"
#include "lab/ViewSettings.h"
#include "support/SilentAudioDevice.h"

using namespace labtest;

namespace
{
class TransportCommandsTest : public LabEditFixture
{
protected:
    void SetUp() override
    {
        // Lets the edit cycle tell the transport to read its view settings again. It is set before
        // the project is adopted so that it is in place for whatever the adoption triggers.
        cycle.hooks.syncViewSettings = [this] { transport.syncViewSettings(); };
        adoptStandardProject();
    }

    // Takes the same path as a user's entry: fill both boxes, then apply them together. A call
    // that names no signature therefore also puts the project back to 4/4.
    void typeTempo (const juce::String& tempo, const juce::String& signature = "4/4")
    {
        transport.tempoBox = tempo;
        transport.signatureBox = signature;
        transport.applyTempoBoxes();
    }

    // Built from the fixture's edit cycle, which as a base class member is constructed earlier and
    // destroyed later than the transport.
    LabTransport transport { cycle };
};
} // namespace

// With nothing to loop, the key must leave both the range and the loop flag untouched and report a
// problem, not just do nothing.
TEST_F (TransportCommandsTest, LoopKeyWithoutRangeOrSelectionAsksForOne)
{
    transport.toggleLoop();
    EXPECT_EQ (cycle.status.text(), "No loop range yet: drag on the ruler's top strip, or select clips and press P.");
    EXPECT_TRUE (cycle.status.isProblem());
    EXPECT_FALSE (cycle.project().renderRange.has_value());
    EXPECT_FALSE (transport.view.loopOn);
}

TEST_F (TransportCommandsTest, LoopKeyWithSelectionLoopsTheSelectionThenTogglesWithoutRecording)
{
    marrowick::lab::commands::setSelection (cycle, { a, c });
    transport.toggleLoop();
    ASSERT_TRUE (cycle.project().renderRange.has_value());
    EXPECT_EQ (cycle.project().renderRange->startFrame, 0);
    // At 48 kHz, 0.75 s is frame 36000. The range covers the whole selection, from the start of
    // the earliest clip to the end of the last.
    EXPECT_EQ (cycle.project().renderRange->endFrame, 36000);  // c ends at 0.75 s
    EXPECT_TRUE (transport.view.loopOn);
    EXPECT_EQ (cycle.status.text(),
               juce::String (juce::CharPointer_UTF8 ("Loop set to the selection: 0:00.000 \xe2\x80\x93 0:00.750: loop on. Render and Export render this range.")));

    // Counted after the range has been set, so the comparison below covers just the switch to loop
    // off.
    const auto entries = cycle.history.size();
    transport.toggleLoop();
    EXPECT_FALSE (transport.view.loopOn);
    EXPECT_EQ (cycle.status.text(), "Loop off: playback runs to the end. Render and Export render the whole project.");
    EXPECT_EQ (cycle.history.size(), entries);

    transport.clearLoopRange();
    EXPECT_FALSE (cycle.project().renderRange.has_value());
    EXPECT_EQ (cycle.status.text(), "Loop range cleared. Render and Export render the whole project.");
}

// The cases share one project and run in order, so a refused entry is expected to leave the tempo
// of the case before it: "0" follows "Not set" and finds none, while "500" follows "98.5" and
// leaves 98.5. Reordering the rows changes the expected values.
TEST_F (TransportCommandsTest, TempoBoxTexts)
{
    struct Case
    {
        const char* typed;
        std::optional<double> tempo;
        // Null skips the comparison of the text; the problem flag is still checked.
        const char* status;
        bool problem;
    };
    const Case cases[] {
        { "120 BPM", 120.0, "Tempo 120 BPM  4/4: the ruler and grid follow. No audio moved or stretched.", false },
        { "Not set", std::nullopt, "Tempo cleared: time ruler and time-based snapping. No audio moved.", false },
        { "0", std::nullopt, "Type a tempo from 10 to 400 BPM, or choose Not set.", true },
        { "98.5", 98.5, "Tempo 98.5 BPM  4/4: the ruler and grid follow. No audio moved or stretched.", false },
        { "500", 98.5, nullptr, true },  // the model's refusal
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        typeTempo (c.typed);
        EXPECT_EQ (cycle.project().tempoBpm, c.tempo);
        if (c.status != nullptr)
        {
            EXPECT_EQ (cycle.status.text(), c.status);
        }
        EXPECT_EQ (cycle.status.isProblem(), c.problem);
    }
}

TEST_F (TransportCommandsTest, TheFirstTempoSwitchesTheRulerToBarsAndOnlyTheFirst)
{
    EXPECT_FALSE (transport.view.barsRuler);
    typeTempo ("120 BPM");
    EXPECT_TRUE (transport.view.barsRuler);
    EXPECT_TRUE (barsRulerActive (cycle.project()));

    // Going back to the time ruler by hand is a choice that a later tempo change must respect. The
    // switch to bars happens when a project goes from no tempo to one, not on each new value.
    transport.setRulerMode (false);
    typeTempo ("90");
    EXPECT_FALSE (transport.view.barsRuler);
}

TEST_F (TransportCommandsTest, BarsRulerWithoutTempoIsRefused)
{
    transport.setRulerMode (true);
    EXPECT_EQ (cycle.status.text(), "Set a project tempo (next to the clock) to use the bars and beats ruler.");
    EXPECT_TRUE (cycle.status.isProblem());
    EXPECT_FALSE (transport.view.barsRuler);
}

// Steps are fractions of a whole note, so the signature decides BAR and BEAT: in 3/4 a bar is 3 x
// 1/4 = 0.75 and a beat 0.25, while in 6/8 a beat is 1/8 = 0.125. The plain note values do not
// depend on it.
TEST_F (TransportCommandsTest, GridStepInThreeFour)
{
    typeTempo ("120", "3/4");
    const std::pair<const char*, double> cases[] { { "BAR", 0.75 }, { "BEAT", 0.25 }, { "1/8", 0.125 }, { "1/16", 0.0625 }, { "1/32", 0.03125 } };
    for (const auto& [label, step] : cases)
    {
        transport.setGridResolution (label);
        EXPECT_EQ (transport.view.gridLabel, label);
        EXPECT_DOUBLE_EQ (transport.view.gridStep, step) << label;
    }
    EXPECT_DOUBLE_EQ (gridStepFor ("BEAT", 6, 8), 0.125);
}

// The scale is logarithmic, so equal slider steps multiply the zoom by equal factors. The middle
// is the geometric mean of the ends: 2 x 100 = 200, and 200 x 100 = 20000. The last line checks
// the inverse at the same point.
TEST_F (TransportCommandsTest, ZoomSliderSpansTwoToTwentyThousandPixelsPerSecond)
{
    EXPECT_NEAR (pixelsPerSecondForZoomSlider (0.5), 200.0, 1e-9);
    EXPECT_NEAR (pixelsPerSecondForZoomSlider (0.0), 2.0, 1e-9);
    EXPECT_NEAR (pixelsPerSecondForZoomSlider (1.0), 20000.0, 1e-6);
    EXPECT_NEAR (zoomSliderValue (200.0), 0.5, 1e-12);
}

TEST_F (TransportCommandsTest, GridPopupFollowsTheTempo)
{
    // The popup is a snapshot of the project and view at this moment, so it has to be built again
    // after the commands below before ticks can be compared.
    auto menu = gridPopup (cycle.project(), transport.view);
    EXPECT_EQ (menu.front().text, "SNAP GRID (SET A TEMPO FIRST)");
    // Without a tempo the grid steps 10 to 14 are neither selectable nor ticked, although the view
    // may still hold a step. Entry 21, the bars ruler, is disabled for the same reason.
    for (int id = 10; id <= 14; ++id)
    {
        const auto* item = findMenuEntry (menu, id);
        ASSERT_NE (item, nullptr);
        EXPECT_FALSE (item->enabled);
        EXPECT_FALSE (item->ticked);
    }
    EXPECT_TRUE (findMenuEntry (menu, 20)->ticked);
    EXPECT_FALSE (findMenuEntry (menu, 21)->enabled);
    EXPECT_TRUE (findMenuEntry (menu, 30)->ticked);

    typeTempo ("120");
    applyGridPopupResult (transport, 13);
    applyGridPopupResult (transport, 30);
    menu = gridPopup (cycle.project(), transport.view);
    EXPECT_EQ (menu.front().text, "SNAP GRID");
    EXPECT_TRUE (findMenuEntry (menu, 13)->ticked);
    EXPECT_FALSE (findMenuEntry (menu, 11)->ticked);
    EXPECT_TRUE (findMenuEntry (menu, 21)->ticked);  // the first tempo switched to bars
    EXPECT_FALSE (findMenuEntry (menu, 30)->ticked);

    applyGridPopupResult (transport, 20);
    EXPECT_FALSE (barsRulerActive (cycle.project()));
}

TEST_F (TransportCommandsTest, SnapDescriptionsWithAndWithoutTempo)
{
    transport.toggleSnap();
    EXPECT_EQ (cycle.status.text(), "Snap on: clip edges, zero and playhead. Set a project tempo for a bars/beats grid.");
    typeTempo ("120");
    // Choosing a step reports the snap state again, now with the grid named, because a tempo
    // exists.
    transport.setGridResolution ("1/16");
    EXPECT_EQ (cycle.status.text(), "Snap on: 1/16 grid, plus clip edges, zero and playhead within 8 px (Shift bypasses)");
    transport.toggleSnap();
    EXPECT_EQ (cycle.status.text(), "Snap off: free frame placement");
}

TEST_F (TransportCommandsTest, SyncedTempoFollowsTheProjectButATypedOneStays)
{
    typeTempo ("120");
    EXPECT_EQ (transport.view.sourceTempoText, "120");
    typeTempo ("100");
    EXPECT_EQ (transport.view.sourceTempoText, "100");
    // The text follows the project as long as it still matches the project's tempo. 87 differs
    // from the current 100, so it counts as the user's own and survives the change to 110.
    transport.view.sourceTempoText = "87";
    typeTempo ("110");
    EXPECT_EQ (transport.view.sourceTempoText, "87");
}

TEST_F (TransportCommandsTest, SetTempoBoxesWritesBothBoxesAndApplies)
{
    // The number is written with three decimals and the unit, and the result must still parse back
    // to exactly 96. Passing no tempo writes "Not set", the text that clears it.
    transport.setTempoBoxes (96.0, 6, 8);
    EXPECT_EQ (transport.tempoBoxText(), "96.000 BPM");
    EXPECT_EQ (transport.signatureBox, "6/8");
    EXPECT_EQ (cycle.project().tempoBpm, 96.0);
    EXPECT_EQ (cycle.project().denominator, 8);
    transport.setTempoBoxes (std::nullopt, 6, 8);
    EXPECT_EQ (transport.tempoBoxText(), "Not set");
    EXPECT_FALSE (cycle.project().tempoBpm.has_value());
}

TEST_F (TransportCommandsTest, SeekAndPlayDriveTheEngine)
{
    // Play is refused without a device, so a failure to open one ends the test here instead of
    // failing the later checks misleadingly.
    ASSERT_TRUE (qvtest::openSilentOutput (devices));
    transport.seekToFraction (0.5);
    // Half of 1.5 s is 0.75 s, which at 48 kHz is frame 36000.
    EXPECT_EQ (engine.position(), 36000);  // the project ends at 1.5 s
    transport.seekTo (100);
    EXPECT_EQ (engine.position(), 100);
    transport.togglePlay();
    EXPECT_TRUE (engine.isPlaying());
    transport.togglePlay();
    EXPECT_FALSE (engine.isPlaying());
    transport.stopAndReturnToZero();
    EXPECT_EQ (engine.position(), 0);
}

// Without an output device nothing would call back: Play does not pretend to play, it says why;
// seeking and stopping still move the playhead.
TEST_F (TransportCommandsTest, WithoutAnOutputDevicePlaySaysWhyAndDoesNotStart)
{
    // The test means nothing if a device is already open, so this precondition stops it at once.
    ASSERT_EQ (devices.getCurrentAudioDevice(), nullptr);
    transport.seekTo (100);
    transport.togglePlay();
    EXPECT_FALSE (engine.isPlaying());
    EXPECT_EQ (cycle.status.text(), "No audio output device: LAB edits, saves and bounces, but cannot monitor.");
    EXPECT_TRUE (cycle.status.isProblem());
    EXPECT_EQ (engine.position(), 100);
    transport.stopAndReturnToZero();
    EXPECT_EQ (engine.position(), 0);

    // Opening a device later is enough: the same transport must recover from the refusal without
    // being rebuilt.
    ASSERT_TRUE (qvtest::openSilentOutput (devices));
    transport.togglePlay();
    EXPECT_TRUE (engine.isPlaying()) << "with a device it plays";
}

TEST_F (TransportCommandsTest, LowerPanelFoldIsKeptWithoutRecording)
{
    const auto entries = cycle.history.size();
    transport.setLowerPanelHidden (true);
    EXPECT_EQ (viewSettingText (cycle.project(), "lowerPanel", "open"), "hidden");
    // A rebuild must not unfold the panel again, so the flag is read after it.
    cycle.rebuildEngineGraph();
    EXPECT_TRUE (transport.view.lowerPanelHidden);
    EXPECT_EQ (cycle.history.size(), entries);
}
