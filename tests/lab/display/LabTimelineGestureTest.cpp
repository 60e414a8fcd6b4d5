#include "TimelineWindow.h"

#include <gtest/gtest.h>

using namespace qvtest::timeline;

namespace
{
::testing::AssertionResult applied (const juce::Result& r)
{
    return r.wasOk() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << r.getErrorMessage();
}

// Each gesture runs on the real component in a window and ends in the project the model's own
// operation gives, committed as one undo step.
struct TimelineGestures : ::testing::Test
{
    TimelineWindow w;
    LabTimeline& timeline = w.timeline;
    FakeTimelineWorkspace& workspace = *w.workspace;
    SyntheticMouse mouse { w.timeline };
    Project expected = makeTimelineProject();

    void select (std::initializer_list<int> clips)
    {
        expected.uiState.selectedClipIds.clear();
        for (auto c : clips)
            expected.uiState.selectedClipIds.push_back (uuid (c));
    }
    void expectProject (size_t undoSteps)
    {
        EXPECT_EQ (projectText (workspace.project), projectText (expected));
        EXPECT_EQ (workspace.undoSteps(), undoSteps);
        EXPECT_TRUE (workspace.refusals.isEmpty()) << workspace.refusals.joinIntoString ("; ");
        EXPECT_FALSE (timeline.isGestureInProgress());
    }
};
} // namespace

TEST_F (TimelineGestures, TheSyntheticProjectIsValid)
{
    EXPECT_TRUE (validateProject (workspace.project).wasOk()) << validateProject (workspace.project).getErrorMessage();
}

TEST_F (TimelineGestures, AMoveSnapsToTheNearestClipEdge)
{
    timeline.view.snapOn = true;
    // Clip 31 (Keys, 2 s to 4 s) dragged 297 px right: its start comes 3 px short of clip 12's start at 5 s.
    mouse.press ({ 600, 240 });
    for (float dx : { 50.0f, 150.0f, 297.0f })
        mouse.drag ({ 600 + dx, 240 });
    EXPECT_TRUE (timeline.gesture().hint.contains ("SNAP CLIP EDGE")) << timeline.gesture().hint;
    EXPECT_TRUE (timeline.gesture().hint.startsWith ("0:05.000  (+3.000 s)")) << timeline.gesture().hint;
    timeline.refresh();  // a refresh in the middle of the drag keeps it going
    EXPECT_EQ (timeline.gesture().newEdge, 5 * sr);
    mouse.release ({ 897, 240 });

    select ({ 31 });
    EXPECT_TRUE (applied (moveClip (expected, uuid (31), uuid (102), 5 * sr)));
    expectProject (1);
}

TEST_F (TimelineGestures, ATrimStopsAtTheStartOfTheSource)
{
    // Clip 11 starts at 1 s with 1 s of source before its in-point: dragged 3 s left, it stops at 0.
    mouse.stroke ({ 472, 120 }, { 172, 120 });
    select ({ 11 });
    EXPECT_TRUE (applied (trimClipStart (expected, uuid (11), 0)));
    expectProject (1);
    EXPECT_EQ (findClip (workspace.project, uuid (11))->sourceInFrame, 0);
}

TEST_F (TimelineGestures, AFadeDragIgnoresSnapping)
{
    timeline.view.snapOn = true;
    workspace.project.tempoBpm = expected.tempoBpm = 120.0;
    // The fade-in handle of clip 11 at x 495 dragged to x 545: 0.75 s in, off the beat grid.
    mouse.stroke ({ 495, 95 }, { 545, 95 });
    select ({ 11 });
    EXPECT_TRUE (applied (setClipFades (expected, uuid (11), 33075, sr / 2)));
    expectProject (1);
}

TEST_F (TimelineGestures, ACrossfadeMovesByTheDraggedFrames)
{
    mouse.press ({ 745, 200 });
    for (float dx : { 5.0f, 12.0f, 20.0f })
        mouse.drag ({ 745 + dx, 200 });
    EXPECT_EQ (timeline.gesture().hint, "MOVE CROSSFADE +0.200 s  (LENGTH KEPT)");
    mouse.release ({ 765, 200 });
    EXPECT_TRUE (applied (moveCrossfade (expected, uuid (21), uuid (22), 20 * 441)));
    expectProject (1);
}

TEST_F (TimelineGestures, ARubberBandSelectsEveryClipItTouches)
{
    // From the empty end of the Bass lane up-left over the top of the Keys clip; clip 11 ends at x 670.
    mouse.stroke ({ 1100, 100 }, { 600, 230 });
    select ({ 11, 12, 21, 22, 31 });
    // A selection is view state: the workspace refreshes but commits no undo step for it.
    expectProject (0);
    EXPECT_GT (workspace.selectionReports, 1) << "the selection follows every drag event";

    // A click on an empty lane clears the selection and seeks there.
    mouse.press ({ 1200, 110 });
    mouse.release ({ 1200, 110 }, {}, false);
    EXPECT_TRUE (workspace.project.uiState.selectedClipIds.empty());
    EXPECT_EQ (workspace.playhead, 830 * 441);
}

TEST_F (TimelineGestures, AGainDragReportsStepsAndOneFinalCommit)
{
    juce::Array<bool> finals;
    const auto bound = timeline.onTrackGain;
    timeline.onTrackGain = [&] (const juce::String& id, double dB, bool final) {
        finals.add (final);
        bound (id, dB, final);  // the workspace refreshes the timeline on every step
    };
    mouse.stroke ({ 217, 130 }, { 290, 130 });
    EXPECT_EQ (finals.getLast(), true);
    EXPECT_EQ (finals.size(), 8) << "press, six drags, release";
    for (int i = 0; i + 1 < finals.size(); ++i)
        EXPECT_FALSE (finals[i]);
    expected.tracks[0].gainDb = 6.0;
    expectProject (1);
}

TEST_F (TimelineGestures, PressesThatActAtOnce)
{
    mouse.press ({ 75, 130 });  // S of Bass
    mouse.release ({ 75, 130 }, {}, false);
    EXPECT_TRUE (workspace.project.tracks[0].solo);
    EXPECT_EQ (workspace.undoSteps(), 1u);

    // A press on a clip without moving 3 px only selects it; Ctrl-press takes it out again.
    mouse.press ({ 570, 110 });
    mouse.drag ({ 572, 110 });
    mouse.release ({ 572, 110 });
    EXPECT_EQ (workspace.project.uiState.selectedClipIds, std::vector<juce::String> { uuid (11) });
    mouse.press ({ 570, 110 }, juce::ModifierKeys::ctrlModifier);
    mouse.release ({ 570, 110 }, juce::ModifierKeys::ctrlModifier, false);
    EXPECT_TRUE (workspace.project.uiState.selectedClipIds.empty());
    EXPECT_EQ (workspace.undoSteps(), 1u);

    // Alt-click splits at the frame under the pointer.
    mouse.press ({ 570, 110 }, juce::ModifierKeys::altModifier);
    mouse.release ({ 570, 110 }, juce::ModifierKeys::altModifier, false);
    EXPECT_EQ (workspace.undoSteps(), 2u);
    EXPECT_EQ (workspace.project.tracks[0].clips.size(), 3u);
    EXPECT_EQ (clipEndFrame (*findClip (workspace.project, uuid (11))), 2 * sr);
}

TEST_F (TimelineGestures, ALoopDrawnOnTheLoopBar)
{
    mouse.stroke ({ 470, 44 }, { 670, 44 });
    EXPECT_TRUE (applied (setLoopRange (expected, RenderRange { sr, 3 * sr })));
    expectProject (1);
    mouse.stroke ({ 900, 44 }, { 901, 44 }, {}, 1);  // a click without a drag seeks
    EXPECT_EQ (workspace.playhead, 531 * 441);
    EXPECT_EQ (workspace.undoSteps(), 1u);
}

TEST_F (TimelineGestures, TheWheelZoomsAroundThePointerAndScrollsWithinBounds)
{
    int viewChanges = 0;
    timeline.onViewChanged = [&] { ++viewChanges; };
    auto wheel = [&] (juce::Point<float> p, float dx, float dy, juce::ModifierKeys mods) {
        juce::MouseWheelDetails d { dx, dy, false, false, false };
        timeline.mouseWheelMove (mouse.event (p, mods, false), d);
    };
    timeline.view.pixelsPerSecond = 19000;
    timeline.view.viewStart = sr;
    const auto under = timeline.view.xToFrame (800);
    wheel ({ 800, 200 }, 0, 1, juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (timeline.view.pixelsPerSecond, 20000.0);
    EXPECT_NEAR (timeline.view.frameToX (under), 800.0f, 0.5f) << "the frame under the pointer stays under it";
    timeline.view.pixelsPerSecond = 2.2;
    wheel ({ 800, 200 }, 0, -1, juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (timeline.view.pixelsPerSecond, 2.0);
    EXPECT_EQ (timeline.view.viewStart, 0);

    timeline.view.pixelsPerSecond = 100;
    timeline.view.viewStart = sr / 10;
    wheel ({ 800, 200 }, 0, 0.5f, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (timeline.view.viewStart, 0) << "a scroll before frame 0 stops at 0";
    wheel ({ 800, 200 }, -0.25f, 0, {});
    EXPECT_EQ (timeline.view.viewStart, sr);
    EXPECT_EQ (viewChanges, 4);

    wheel ({ 800, 200 }, 0, -1, {});
    EXPECT_EQ (timeline.view.scrollY, 0.0f) << "three lanes fit: nothing to scroll";
}

TEST_F (TimelineGestures, MoveAndTrimLimits)
{
    // Dragged far below the last lane, clip 12 targets the last track (Keys, free at 7 s).
    mouse.stroke ({ 900, 110 }, { 1100, 900 });
    select ({ 12 });
    EXPECT_TRUE (applied (moveClip (expected, uuid (12), uuid (102), 7 * sr)));
    expectProject (1);

    // Three selected clips moved left past frame 0 stop when the earliest (clip 21 at 1 s) gets there.
    workspace.project.uiState.selectedClipIds = { uuid (11), uuid (21), uuid (31) };
    bool reported = false;
    timeline.onMoveClips = [&] (const juce::StringArray& ids, int64_t delta, int trackDelta, bool duplicate) {
        reported = true;
        EXPECT_EQ (ids.size(), 3);
        EXPECT_EQ (delta, -sr);
        EXPECT_EQ (trackDelta, 0);
        EXPECT_FALSE (duplicate);
    };
    mouse.stroke ({ 570, 110 }, { 100 + 370, 110 });
    EXPECT_TRUE (reported);

    // A trim of a start to the right stops 16 frames before the clip's end.
    workspace.project.uiState.selectedClipIds.clear();
    mouse.stroke ({ 1072, 250 }, { 1300, 250 });  // clip 12, now at 7 s on Keys: x 1070 to 1170
    EXPECT_EQ (findClip (workspace.project, uuid (12))->timelineStartFrame, 8 * sr - 16) << workspace.refusals.joinIntoString ("; ");
}

TEST_F (TimelineGestures, StretchStaysWithinHalfAndDoubleTheNaturalLength)
{
    // Clip 12 (1 s at 5 s on Bass) stretched far right: 200 %; far left: 50 %.
    mouse.stroke ({ 963, 135 }, { 1600, 135 });
    EXPECT_EQ (findClip (workspace.project, uuid (12))->timelineDurationFrames, 2 * sr);
    mouse.stroke ({ 1063, 135 }, { 600, 135 });
    EXPECT_EQ (findClip (workspace.project, uuid (12))->timelineDurationFrames, sr / 2);
    EXPECT_EQ (workspace.undoSteps(), 2u);
}

TEST_F (TimelineGestures, RightClicksAndShortLoops)
{
    juce::String menuClip = "unset";
    timeline.onClipMenu = [&] (const juce::String& id, juce::Point<int>) { menuClip = id; };
    juce::StringArray crossfade;
    timeline.onCrossfadeMenu = [&] (const juce::String& a, const juce::String& b, juce::Point<int>) { crossfade = { a, b }; };
    auto rightClick = [&] (juce::Point<float> p) {
        timeline.mouseDown (mouse.event (p, juce::ModifierKeys::rightButtonModifier, false));
        timeline.mouseUp (mouse.event (p, juce::ModifierKeys::rightButtonModifier, false));
    };
    rightClick ({ 1200, 110 });
    EXPECT_EQ (menuClip, "") << "empty space: an empty id";
    rightClick ({ 570, 110 });
    EXPECT_EQ (menuClip, uuid (11));
    EXPECT_EQ (workspace.project.uiState.selectedClipIds, std::vector<juce::String> { uuid (11) });
    rightClick ({ 745, 180 });
    EXPECT_EQ (crossfade, (juce::StringArray { uuid (21), uuid (22) }));
    EXPECT_FALSE (timeline.isGestureInProgress()) << "a right press leaves no gesture behind";

    // A loop of less than 16 frames is dropped (Shift keeps the frames unsnapped).
    timeline.view.pixelsPerSecond = 20000;  // 16 frames are 7.3 px
    mouse.stroke ({ 600, 44 }, { 606, 44 }, juce::ModifierKeys::shiftModifier);
    EXPECT_FALSE (workspace.project.renderRange.has_value());
    EXPECT_EQ (workspace.undoSteps(), 0u);
}

TEST_F (TimelineGestures, HeaderAndRulerPressesReportTheirCallbacks)
{
    juce::StringArray calls;
    timeline.onTrackMenu = [&] (const juce::String& id, juce::Rectangle<int> area) {
        calls.add ("menu " + id.getLastCharacters (3) + " " + juce::String (area.getWidth()));
    };
    timeline.onSelectTrack = [&] (const juce::String& id) { calls.add ("select " + id.getLastCharacters (3)); };
    timeline.onTrackEffects = [&] (const juce::String& id) { calls.add ("effects " + id.getLastCharacters (3)); };
    timeline.onRulerMode = [&] (bool bars) { calls.add (bars ? "bars" : "time"); };
    timeline.onTrackDragOut = [&] (const juce::String& id) { calls.add ("drag out " + id.getLastCharacters (3)); };

    struct Case { juce::Point<float> from, to; const char* expected; };
    const Case cases[] = {
        { { 300, 145 }, { 300, 145 }, "menu 100 22" },
        { { 280, 161 }, { 280, 161 }, "select 101,effects 101" },
        { { 100, 60 }, { 100, 60 }, "bars" },
        { { 30, 60 }, { 30, 60 }, "time" },
        { { 28, 236 }, { 60, 260 }, "select 102,drag out 102" },  // the Keys glyph dragged 8 px or more
        { { 150, 100 }, { 190, 100 }, "select 100" },             // the header beside the glyph: no drag out
    };
    for (const auto& c : cases)
    {
        calls.clear();
        mouse.stroke (c.from, c.to);
        EXPECT_EQ (calls.joinIntoString (","), c.expected);
        EXPECT_FALSE (timeline.isGestureInProgress());
    }
    EXPECT_EQ (workspace.undoSteps(), 0u);
}

TEST_F (TimelineGestures, TheScrollBarDragScrollsTheLanes)
{
    for (int i = 0; i < 20; ++i)
        workspace.project.tracks.push_back (Track { uuid (300 + i), "Layer", "aqua" });
    timeline.refresh();
    const auto visible = timeline.view.visibleLaneHeight();
    ASSERT_EQ (timeline.view.hitTest ({ 1390, 300 }).kind, hitScrollBar);
    mouse.stroke ({ 1390, 300 }, { 1390, 400 });
    const auto expectedScroll = std::min (23 * 66.0f * ((400.0f - 86.0f) / visible) - visible / 2.0f, 23 * 66.0f - visible);
    EXPECT_FLOAT_EQ (timeline.view.scrollY, expectedScroll);
    mouse.stroke ({ 1390, 300 }, { 1390, 90 });
    EXPECT_EQ (timeline.view.scrollY, 0.0f);
}
