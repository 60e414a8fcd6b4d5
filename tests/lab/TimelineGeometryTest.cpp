/*
 * Checks the pure arithmetic behind the timeline: frames to pixels and back, what lies under a
 * point, snapping, zoom, scrolling and drop targets. The fixture gives TimelineGeometry a pointer
 * to its own project, so a test can alter tempo, loop range or tracks and the next call sees it.
 * Most checks are tables of pixel positions worked out from the synthetic project, so moving a
 * clip there shifts the expected values here. The last tests need no project, only scale factors
 * or a pointer position.
 */
#include "lab/TimelineFixtures.h"

#include "audio/AllocationCounter.h"

#include "lab/TimelineGeometry.h"
#include "model/TempoGrid.h"

#include <gtest/gtest.h>

using namespace qvtest::timeline;

namespace
{
// The timeline of the synthetic project at scale 1, 1920 x 1080, 100 px per second: H = 370,
// lanes from y = 86, 66 px each; frame f sits at x = 370 + f / 441.
struct TimelineGeometryTable : ::testing::Test
{
    // Google Test builds the fixture anew for each test, so tracks or tempo changed by one test
    // never reach the next.
    Project project = makeTimelineProject();
    TimelineGeometry view;
    TimelineGeometryTable()
    {
        view.project = &project;
        view.width = 1920.0f;
        view.height = 1080.0f;
    }
};
} // namespace

TEST_F (TimelineGeometryTable, FramesAndXConvertBothWaysAndWithoutAProjectUse44100)
{
    struct Case { double pps; int64_t viewStart; int64_t frame; float x; };
    // At 50 px per second with the view starting at 1 s, frame 3 * sr is 2 s in, or 100 px: 370 +
    // 100 = 470. At 1000 px per second 441 frames are 10 ms, or 10 px.
    for (const auto& c : { Case { 100, 0, 0, 370.0f }, Case { 100, 0, sr, 470.0f }, Case { 100, 0, 3 * sr, 670.0f },
                           Case { 50, sr, 3 * sr, 470.0f }, Case { 1000, 2 * sr, 2 * sr + 441, 380.0f } })
    {
        view.pixelsPerSecond = c.pps;
        view.viewStart = c.viewStart;
        EXPECT_FLOAT_EQ (view.frameToX (c.frame), c.x) << c.frame;
        EXPECT_EQ (view.xToFrame (c.x), c.frame) << c.x;
    }
    view.pixelsPerSecond = 100;
    view.viewStart = 0;
    EXPECT_EQ (view.xToFrame (270.0f), -sr) << "the plain conversion is not clamped";
    EXPECT_EQ (view.xToFrameSnapped (270.0f, false, std::nullopt), 0) << "the lane variant starts at the header's edge";
    // The rate comes from the project on each call: 100 px is one second, which is now 48000
    // frames, and 44100 again once the project is gone.
    project.projectSampleRate = 48000;
    EXPECT_EQ (view.xToFrame (470.0f), 48000);
    view.project = nullptr;
    EXPECT_EQ (view.xToFrame (470.0f), 44100);
    EXPECT_EQ (view.hitTest ({ 570.0f, 110.0f }).kind, hitNothing) << "nothing is hit without a project";
}

TEST_F (TimelineGeometryTable, HitTestFindsEachKindInOrder)
{
    struct Case { float x, y; int kind; juce::String clip; bool flag; const char* what; };
    // At this scale clip 11 spans x 470 to 670, with fades of 25 and 50 px that put its handles at
    // 495 and 620. Clip 21 spans 470 to 770 and clip 22 spans 720 to 920, so their crossfade is
    // centred on 745. Both clip 21's end and the end of clip 22's fade-in fall on 770, which is
    // what the row at 766 tests.
    const auto bass = uuid (11), d1 = uuid (21), d2 = uuid (22);
    const Case cases[] = {
        { 500, 10, hitNothing, {}, false, "title row" },
        { 30, 60, hitRulerMode, {}, false, "TIME button" },
        { 100, 60, hitRulerMode, {}, true, "BARS button" },
        { 200, 60, hitNothing, {}, false, "above the lanes beside both ruler buttons" },
        { 363, 60, hitNothing, {}, false, "gap between the header and the ruler" },
        { 600, 40, hitLoopBar, {}, false, "loop bar" },
        { 600, 70, hitEmptyLane, {}, false, "ruler" },
        { 75, 130, hitSoloMute, {}, true, "S button" },
        { 105, 130, hitSoloMute, {}, false, "M button" },
        { 200, 130, hitTrackGain, {}, false, "gain slider" },
        { 280, 95, hitEffectsBadge, {}, false, "effects badge" },
        { 300, 145, hitTrackMenu, {}, false, "track menu" },
        { 30, 100, hitTrackHeader, {}, false, "glyph" },
        { 570, 110, hitClipBody, bass, false, "clip body" },
        { 495, 95, hitFadeIn, bass, false, "fade-in handle" },
        { 620, 95, hitFadeOut, bass, false, "fade-out handle" },
        { 663, 135, hitStretch, bass, false, "stretch corner" },
        { 472, 120, hitTrimStart, bass, false, "start edge" },
        { 668, 120, hitTrimEnd, bass, false, "end edge" },
        { 1000, 110, hitEmptyLane, {}, false, "empty lane" },
        { 745, 200, hitCrossfade, {}, false, "the diamond wins over both clips" },
        { 745, 180, hitClipBody, d2, false, "the later clip wins where two overlap" },
        { 766, 160, hitTrimEnd, d1, false, "near the incoming fade-in line inside a crossfade: no fade-in handle" },
        { 1000, 400, hitEmptyLane, {}, false, "below the last lane" },
        { 100, 400, hitNothing, {}, false, "below the last header" },
    };
    for (const auto& c : cases)
    {
        const auto hit = view.hitTest ({ c.x, c.y });
        EXPECT_EQ (hit.kind, c.kind) << c.what;
        EXPECT_EQ (hit.clipId, c.clip) << c.what;
        // The flag tells S from M and BARS from TIME. In the other rows false is just a filler and
        // is not compared.
        if (c.kind == hitSoloMute || c.kind == hitRulerMode)
        {
            EXPECT_EQ (hit.flag, c.flag) << c.what;
        }
    }
    // The ruler shares its kind with an empty lane, so rulerPress is what tells the two apart.
    const auto ruler = view.hitTest ({ 600, 70 });
    EXPECT_TRUE (ruler.rulerPress);
    // A crossfade belongs to two clips, so clipId stays empty and the pair is reported as outgoing
    // and incoming.
    const auto diamond = view.hitTest ({ 745, 200 });
    EXPECT_EQ (diamond.outgoingClipId, d1);
    EXPECT_EQ (diamond.incomingClipId, d2);
    EXPECT_EQ (view.hitTest ({ 1000, 110 }).trackId, uuid (100));
    EXPECT_EQ (view.hitTest ({ 300, 145 }).trackMenuArea, juce::Rectangle<int> (288, 119, 22, 22));
}

TEST_F (TimelineGeometryTable, LoopBarPartsAndTheScrollBar)
{
    project.renderRange = RenderRange { sr, 3 * sr };  // x 470 to 670
    struct Case { float x; int part; };
    // Two points lie just inside the ends, 4 px after 470 and 3 px before 670, one lies well
    // between them, and 900 is outside the range, where a press starts a new one.
    for (const auto& c : { Case { 474, loopStartHandle }, Case { 667, loopEndHandle }, Case { 560, loopInside }, Case { 900, loopNewRange } })
    {
        const auto hit = view.hitTest ({ c.x, 45 });
        EXPECT_EQ (hit.kind, hitLoopBar);
        EXPECT_EQ (hit.loopPart, c.part) << c.x;
    }
    EXPECT_NE (view.hitTest ({ 1910, 500 }).kind, hitScrollBar) << "three lanes fit: no scroll bar";
    // Twenty more make 23 lanes of 66 px, 1518 px in all, against the 1080 - 86 = 994 px
    // available.
    for (int i = 0; i < 20; ++i)
        project.tracks.push_back (Track { uuid (200 + i), "T", "neutral" });
    EXPECT_EQ (view.hitTest ({ 1910, 500 }).kind, hitScrollBar);
}

TEST_F (TimelineGeometryTable, NarrowClipsLoseTheirHandles)
{
    // Clip 12 is one second long at 5 s: its width in px is the zoom.
    struct Case { double pps; float dx; int kind; };
    const Case cases[] = {
        { 31, 1, hitFadeIn },    // wider than 30 px: the fade-in handle at its start
        { 30, 1, hitTrimStart }, // 30 px: no fade or stretch handle
        { 20, 6, hitTrimStart }, // narrower than 24 px: the left half still trims the start
        { 12, 7, hitTrimEnd },   // past the middle of a 12 px clip: its end edge
    };
    for (const auto& c : cases)
    {
        view.pixelsPerSecond = c.pps;
        // The clip's left edge moves with the zoom, 525 at 31 px per second but 430 at 12, so each
        // case gives its offset from that edge. The clip has no fades, which puts its fade-in
        // handle right at the start.
        const auto x0 = view.frameToX (5 * sr);
        const auto hit = view.hitTest ({ x0 + c.dx, 89 + 2 });
        EXPECT_EQ (hit.kind, c.kind) << c.pps;
        EXPECT_EQ (hit.clipId, uuid (12)) << c.pps;
    }
    view.pixelsPerSecond = 0.5;  // a one-second clip is still 2 px wide
    EXPECT_FLOAT_EQ (view.clipRect (0, 5 * sr, sr).getWidth(), 2.0f);
}

TEST_F (TimelineGeometryTable, SnapCatchesMagnetsWithinEightPixelsAndTheGridAlways)
{
    view.snapOn = true;
    struct Case { std::optional<double> bpm; int64_t frame; std::optional<int64_t> playhead; int64_t expected; const char* label; };
    const Case cases[] = {
        { {}, 3 * sr + 9 * 441, {}, 3 * sr + 9 * 441, "" },       // 9 px from a clip edge: unchanged
        { {}, 3 * sr + 8 * 441, {}, 3 * sr, "CLIP EDGE" },        // 8 px: the edge
        { {}, 5 * 441, {}, 0, "ZERO" },
        { {}, 600000, 600000 + 4 * 441, 600000 + 4 * 441, "PLAYHEAD" },
        { 120.0, 101000, 100000, 100000, "PLAYHEAD" },            // the playhead is nearer than the beat
        { 120.0, 108000, {}, 110250, "BEAT" },
        { 120.0, 300000, {}, 308700, "BEAT" },                    // far from any magnet: the grid still
    };
    for (const auto& c : cases)
    {
        project.tempoBpm = c.bpm;
        const auto s = view.snap (c.frame, {}, true, c.playhead);
        EXPECT_EQ (s.frame, c.expected) << c.frame;
        EXPECT_EQ (s.label, c.label) << c.frame;
    }
    // At 120 BPM the clip edge at 3 s is also a beat line, so a tempo left over from the table
    // would still catch the frame and give it a label.
    project.tempoBpm.reset();
    EXPECT_EQ (view.snap (3 * sr + 8 * 441, uuid (11), true, {}).label, "") << "the left-out clip is no magnet";
    EXPECT_EQ (view.xToFrameSnapped (670.0f + 8.0f, false, {}), 3 * sr);
    EXPECT_EQ (view.xToFrameSnapped (670.0f + 8.0f, true, {}), 3 * sr + 8 * 441) << "Shift bypasses";
}

TEST_F (TimelineGeometryTable, ZoomScrollAndGain)
{
    // Zoom is held between 2 and 20000 px per second. Coming back to 2, keeping the anchor 200 px
    // into the lanes would need a view start 98 s before zero, so the start stops at 0 and the
    // anchor moves.
    view.zoomAround (1e6, 2 * sr);
    EXPECT_EQ (view.pixelsPerSecond, 20000.0);
    EXPECT_NEAR (view.frameToX (2 * sr), 570.0f, 0.5f) << "the anchor keeps its x";
    view.zoomAround (0.1, 2 * sr);
    EXPECT_EQ (view.pixelsPerSecond, 2.0);
    EXPECT_EQ (view.viewStart, 0) << "the view never starts before frame 0";

    view.zoomToFit();
    EXPECT_EQ (view.viewStart, 0);
    // The lanes are 1920 - 34 - 370 = 1516 px wide, and the last clip ends at 6 s; the factor 1.08
    // leaves some room after it.
    EXPECT_NEAR (view.pixelsPerSecond, (1920.0 - 34 - 370) / (6.0 * 1.08), 1e-9);

    view.pixelsPerSecond = 100;
    EXPECT_FALSE (view.followPlayhead (10 * sr)) << "on screen: the view stays";
    EXPECT_TRUE (view.followPlayhead (16 * sr)) << "within 8 px of the right end";
    // The playhead at 16 s would sit 1600 px in, beyond the 1516 px shown. The view jumps so that
    // it lands a tenth of the way in, 1.516 s after the new start. For a playhead at 1 s the same
    // rule would go below zero, hence the 0 further down.
    EXPECT_EQ (view.viewStart, 16 * sr - static_cast<int64_t> (1516 * 0.1 / 100 * sr));
    EXPECT_TRUE (view.followPlayhead (sr));
    EXPECT_EQ (view.viewStart, 0) << "never before frame 0";

    view.scrollY = 500;
    view.clampScroll();
    EXPECT_EQ (view.scrollY, 0.0f) << "three lanes fit: the scroll limit is 0";
    view.ensureTrackVisible (2);
    EXPECT_EQ (view.scrollY, 0.0f);
    for (int i = 0; i < 20; ++i)
        project.tracks.push_back (Track { uuid (200 + i), "T", "neutral" });
    // Lanes count from 0, so 22 is the last of 23. Showing its bottom edge takes 1518 - 994 = 524
    // px of scrolling.
    view.ensureTrackVisible (22);
    EXPECT_FLOAT_EQ (view.scrollY, 23 * 66.0f - (1080 - 86));

    // The slider runs from x 166 to 268. Positions beyond either end are held to -120 and +6 dB.
    EXPECT_NEAR (view.trackGainFromX (166 + 51), 0.0, 1e-9) << "the slider's middle is 0 dB";
    EXPECT_EQ (view.trackGainFromX (160), -120.0);
    EXPECT_EQ (view.trackGainFromX (166.01f), -120.0);
    EXPECT_EQ (view.trackGainFromX (300), 6.0);
}

TEST_F (TimelineGeometryTable, DropTargetsFreeSpotsOrANewTrack)
{
    struct Case { float x, y; int64_t length; int lane; int64_t frame; };
    // x 1000 is 630 px into the lanes, 630 * 441 = 277830 frames or 6.3 s, past clip 12's end at 6
    // s. x 570 is 2 s, inside clip 11. Lane -1 stands for a new track, and the frame is still
    // reported with it.
    const Case cases[] = {
        { 1000, 110, sr, 0, 277830 },       // free on Bass after its clips
        { 570, 110, sr, -1, 88200 },        // over clip 11: a new track
        { 1000, 40, sr, -1, 277830 },       // above the lanes
    };
    for (const auto& c : cases)
    {
        const auto t = view.dropTarget ({ c.x, c.y }, c.length, {});
        EXPECT_EQ (t.frame, c.frame) << c.x;
        EXPECT_EQ (t.lane, c.lane) << c.x;
    }
    EXPECT_EQ (view.dropTarget ({ 200, 110 }, sr / 2, {}).frame, 0) << "left of the lanes: frame 0";
    EXPECT_EQ (view.dropTarget ({ 200, 110 }, sr / 2, {}).lane, 0) << "half a second before clip 11 is free";
    EXPECT_EQ (view.dropTarget ({ 200, 110 }, 2 * sr, {}).lane, -1) << "two seconds would cover clip 11";
}

TEST_F (TimelineGeometryTable, HitTestingAndSnappingAllocateNothingOnceWarm)
{
    view.snapOn = true;
    project.tempoBpm = 120.0;
    // The points are collected before the counting scope opens, since the vector's own growth
    // would be counted too. They cover the header, the ruler, all three lanes and the space below.
    std::vector<juce::Point<float>> points;
    for (float y = 0; y < 400; y += 7)
        for (float x = 0; x < 1920; x += 13)
            points.push_back ({ x, y });
    for (const auto& p : points)
        (void) view.hitTest (p);  // the order buffer grows to the largest track once
    qvtest::AllocationScope scope;
    int kinds = 0;
    for (const auto& p : points)
    {
        const auto hit = view.hitTest (p);
        const auto s = view.snap (view.xToFrame (p.x), hit.clipId, true, sr);
        // Summing the results keeps both calls in use, and the check after the loop shows that
        // something was hit.
        kinds += hit.kind + static_cast<int> (s.frame & 1);
    }
    EXPECT_EQ (scope.allocations(), 0u);
    EXPECT_GT (kinds, 0);
}

TEST (TimelineHintBubble, SitsAboveRightAndFlipsAtTheEdges)
{
    struct Case { float px, py; juce::Rectangle<float> bubble; };
    // The bubble is the text width plus 20 and starts 14 px right of the pointer, 34 px above it.
    // At x 1800 it would end at 1934, past 1916, so it goes to 1800 - 14 - 120 = 1666. At y 30 it
    // would start at -4, so it drops to 16 px below the pointer.
    const Case cases[] = {
        { 500, 300, { 514, 266, 120, 24 } },
        { 1800, 300, { 1666, 266, 120, 24 } },  // would pass width - 4: left of the pointer
        { 500, 30, { 514, 46, 120, 24 } },      // would start above 2: below the pointer
    };
    for (const auto& c : cases)
        EXPECT_EQ (TimelineGeometry::hintBubble (100.0f, { c.px, c.py }, 1920.0f), c.bubble) << c.px << "," << c.py;
}

TEST (TimelineGeometry, HeaderColumnsScaleFromTheDesignCanvasAndTheGainSliderMatchesItsHitArea)
{
    TimelineGeometry v;
    // The two scales differ so that a column scaled by the vertical factor, or a height by the
    // horizontal one, gives a wrong number. The slider's left edge is 166 * 0.5 = 83.
    v.sx = 0.5f;
    v.sy = 0.75f;
    EXPECT_FLOAT_EQ (v.trackNameLeft(), 35.0f);
    EXPECT_FLOAT_EQ (v.gainSliderLeft(), 83.0f);
    EXPECT_FLOAT_EQ (v.gainSliderWidth(), 51.0f);
    EXPECT_FLOAT_EQ (v.trackMenuLeft(), 144.0f);
    EXPECT_FLOAT_EQ (v.badgeRight(), 155.0f);
    EXPECT_FLOAT_EQ (v.meterLeft(), 165.0f);
    EXPECT_FLOAT_EQ (v.rulerButtonTop(), 36.0f);
    EXPECT_FLOAT_EQ (v.rulerButtonWidth(), 29.0f);
    EXPECT_FLOAT_EQ (v.rulerButtonHeight(), 18.0f);
    EXPECT_FLOAT_EQ (v.timeButtonLeft(), 7.0f);
    EXPECT_FLOAT_EQ (v.barsButtonLeft(), 38.0f);
    EXPECT_FLOAT_EQ (v.effectsBadge (0.0f).getRight(), v.badgeRight());
    // The painted slider's middle is 0 dB and its right end the +6 dB limit.
    EXPECT_NEAR (v.trackGainFromX (v.gainSliderLeft() + v.gainSliderWidth() / 2.0f), 0.0, 1e-6);
    EXPECT_EQ (v.trackGainFromX (v.gainSliderLeft() + v.gainSliderWidth()), 6.0);
    EXPECT_EQ (v.trackGainFromX (v.gainSliderLeft()), -120.0);
}
