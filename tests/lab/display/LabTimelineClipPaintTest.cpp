// The timeline paints a lane's clips in runs that share no pixel column, layer by layer, and a
// body's straight rows as one rectangle: a clip must look as it would painted on its own.
#include "TimelineWindow.h"

#include "visual/VisualTestSupport.h"

#include <gtest/gtest.h>

using namespace qvtest::timeline;
using marrowick::visual::Theme;

namespace
{
const char* themeName (Theme t)
{
    return t == Theme::dark ? "dark" : "light";
}

// How many pixels of the area differ between the two pictures, the second read `shift` px to the
// right of the first.
int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int shift = 0)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x + shift, y) ? 1 : 0;
    return count;
}

// The Bass lane's clip under test: 2 s to 4 s with both fades.
Clip clipUnderTest()
{
    auto c = makeClip (11, 'a', 2 * sr, sr / 2, 2 * sr);
    c.fadeInFrames = sr / 4;
    c.fadeOutFrames = sr / 2;
    return c;
}
} // namespace

// Far apart (one run), end to end and crossfading (runs of their own), beside a selected clip and
// beside one being moved (another alpha): the clip's pixels are those it has alone in its lane,
// right of any column it shares with its neighbour.
TEST (LabTimelineClipPaint, AClipLooksTheSameWhateverSharesItsLane)
{
    struct Case
    {
        const char* name;
        int64_t neighbourStart, neighbourLength;
        bool selectNeighbour, moveNeighbour;
    };
    const Case cases[] = {
        { "apart", 0, sr / 2, false, false },
        { "end-to-end", sr, sr, false, false },
        { "crossfading", 3 * sr / 2, sr, false, false },
        { "apart-selected", 0, sr / 2, true, false },
        { "apart-moving", 0, sr / 2, false, true },
    };
    qvtest::useShellDisplay();
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + " " + themeName (theme));
            TimelineWindow w;
            auto& t = w.timeline;
            auto& project = w.workspace->project;
            project.tracks[0].clips = { clipUnderTest() };
            t.refresh();
            const auto alone = w.render();

            auto neighbour = makeClip (12, 'a', c.neighbourStart, 0, c.neighbourLength);
            neighbour.fadeInFrames = neighbour.fadeOutFrames = sr / 8;
            // Listed after the clip under test: the lane paints in start order, not list order.
            project.tracks[0].clips.push_back (neighbour);
            if (c.selectNeighbour)
                project.uiState.selectedClipIds = { neighbour.clipId };
            t.refresh();
            SyntheticMouse mouse (t);
            const auto laneMiddle = t.view.laneTop (0) + t.view.laneHeight() / 2.0f;
            if (c.moveNeighbour)
            {
                // Onto the Keys lane, so that the ghost and the hint stay out of the Bass lane.
                const juce::Point<float> on { t.view.frameToX (c.neighbourStart + c.neighbourLength / 2), laneMiddle };
                mouse.press (on);
                mouse.drag (on.translated (0.0f, 2.0f * t.view.laneHeight()));
                ASSERT_TRUE (t.gesture().dragging);
            }
            const auto together = w.render();
            qvtest::saveScreenshot (together, juce::String ("lab-timeline-clip-beside-") + c.name + "-" + themeName (theme));
            if (c.moveNeighbour)
                mouse.release (mouse.down.translated (0.0f, 2.0f * t.view.laneHeight()));

            const auto clip = clipUnderTest();
            const auto shared = std::max (t.view.frameToX (clip.timelineStartFrame) - 5.0f,
                                          t.view.frameToX (c.neighbourStart + c.neighbourLength) + 2.0f);
            const auto left = juce::roundToInt (std::ceil (shared));
            const auto right = juce::roundToInt (t.view.frameToX (clipEndFrame (clip))) + 6;
            const juce::Rectangle<int> area { left, juce::roundToInt (t.view.laneTop (0)), right - left,
                                              juce::roundToInt (t.view.laneHeight()) - 1 };
            EXPECT_EQ (differingPixels (alone, together, area), 0) << area.toString();
            EXPECT_GT (qvtest::countPixels (together, area, juce::Colour (0xFFF4F3EE), 80), 100) << "its waveform";
        }
    }
}

// At a scale and scroll that put the clip's rows between pixels, the body's rounded ends meet its
// straight rows without a doubled or a missing row: a column of the body, clear of the corners and
// the outline, is one colour from its top to its bottom.
TEST (LabTimelineClipPaint, ABodyHasNoSeamWhereItsRoundedEndsMeetItsStraightRows)
{
    qvtest::useShellDisplay();
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        TimelineWindow w;
        auto& t = w.timeline;
        auto& project = w.workspace->project;
        auto clip = makeClip (11, 'a', 2 * sr, 0, 2 * sr);
        project.tracks[0].clips = { clip };
        w.workspace->media.tables.erase (sha ('a'));   // ready but without peaks: no waveform
        t.view.sy = 1.13f;
        t.refresh();
        const auto image = w.render();
        qvtest::saveScreenshot (image, juce::String ("lab-timeline-clip-rows-") + themeName (theme));

        const auto r = t.view.clipRect (0, clip.timelineStartFrame, clip.timelineDurationFrames);
        ASSERT_NE (r.getY(), std::floor (r.getY())) << "the clip's top lies between pixel rows";
        const auto top = static_cast<int> (std::ceil (r.getY())) + 1, bottom = static_cast<int> (std::floor (r.getBottom())) - 1;
        for (const auto x : { juce::roundToInt (r.getCentreX()), static_cast<int> (r.getX()) + 4 })
        {
            // Near the side the corners' rows are left out: the outline curves through them.
            const auto from = x < r.getCentreX() ? static_cast<int> (r.getY()) + 8 : top;
            const auto to = x < r.getCentreX() ? static_cast<int> (r.getBottom()) - 8 : bottom;
            const auto expected = image.getPixelAt (x, from);
            EXPECT_NE (expected, image.getPixelAt (x, static_cast<int> (r.getY()) - 3)) << "the body is painted";
            for (int y = from; y < to; ++y)
                EXPECT_EQ (image.getPixelAt (x, y), expected) << "column " << x << ", row " << y;
        }
    }
}

// A clip that starts left of the view paints the part in view as it looks with the whole clip in
// view: the view moves by whole pixels and whole waveform bars (which start at the lanes' left
// edge), without grid lines, which keep their own spacing.
TEST (LabTimelineClipPaint, AClipPartlyLeftOfTheViewPaintsItsVisiblePart)
{
    qvtest::useShellDisplay();
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        TimelineWindow w;
        auto& t = w.timeline;
        w.workspace->project.tracks[0].clips = { clipUnderTest() };
        t.view.pixelsPerSecond = 100.0;
        t.view.viewStart = 0;
        t.view.gridLinesShown = false;
        t.refresh();
        const auto whole = w.render();
        constexpr int shift = 248;   // the clip then starts 48 px (16 bars) left of the lanes
        t.view.viewStart = shift * sr / 100;
        t.refresh();
        const auto part = w.render();
        qvtest::saveScreenshot (part, juce::String ("lab-timeline-clip-partly-in-view-") + themeName (theme));

        const auto end = juce::roundToInt (t.view.frameToX (clipEndFrame (clipUnderTest())));
        const juce::Rectangle<int> visible { juce::roundToInt (t.view.headerWidth()) + 2, juce::roundToInt (t.view.laneTop (0)),
                                             end + 6 - juce::roundToInt (t.view.headerWidth()) - 2, juce::roundToInt (t.view.laneHeight()) - 1 };
        EXPECT_EQ (differingPixels (part, whole, visible, shift), 0) << visible.toString();
        EXPECT_GT (qvtest::countPixels (part, visible, juce::Colour (0xFFF4F3EE), 80), 100) << "its waveform";
    }
}

namespace
{
// A lane full of clips with fades beside the synthetic ones: grid lines, a loop that is on, a
// selected clip, missing media and a crossfade as well.
void fillTheTimeline (TimelineWindow& w)
{
    auto& project = w.workspace->project;
    for (int k = 0; k < 12; ++k)
    {
        auto c = makeClip (40 + k, 'b', 6 * sr + k * (sr / 2), 0, 2 * sr / 5);
        c.fadeInFrames = sr / 20;
        c.fadeOutFrames = sr / 10;
        c.gainDb = -1.5 * k;
        project.tracks[2].clips.push_back (c);
    }
    project.renderRange = RenderRange { sr, 3 * sr };
    project.uiState.selectedClipIds = { uuid (12) };
    w.timeline.view.loopOn = true;
    w.timeline.view.pixelsPerSecond = 110.0;
    w.timeline.refresh();
}
} // namespace

// A repaint with the view unchanged draws the plain clips from the images of the paints before:
// the picture is the one painted without them, within rounding; a clip edited since then gets a new
// image, as it now is; a scroll forgets them all.
TEST (LabTimelineClipPaint, ARepaintFromClipImagesLooksAsAPaintWithoutThem)
{
    qvtest::useShellDisplay();
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        SCOPED_TRACE (themeName (theme));
        TimelineWindow w;
        fillTheTimeline (w);
        auto& t = w.timeline;
        const auto direct = w.render();
        EXPECT_EQ (t.clipImageCount(), 0u) << "a picture is painted directly the first time";
        (void) w.render();
        // The plain clips in view: clip 11, the crossfading pair and seven of the Keys lane's twelve
        // (clip 12 is selected, clip 31's media is missing).
        constexpr size_t plainClips = 10;
        EXPECT_EQ (t.clipImageCount(), plainClips);
        const auto fromImages = w.render();
        qvtest::saveScreenshot (fromImages, juce::String ("lab-timeline-from-clip-images-") + themeName (theme));
        const auto [difference, at] = qvtest::largestDifference (direct, fromImages, direct.getBounds());
        EXPECT_LE (difference, 3) << at.toString();

        // Louder with longer fades, and repainted without a refresh (as when its peaks arrive): its
        // waveform and shading change, and it must not keep its image.
        auto& edited = w.workspace->project.tracks[2].clips[5];
        edited.gainDb = 6.0;
        edited.fadeInFrames = edited.fadeOutFrames = sr / 6;
        const auto afterEdit = w.render();
        EXPECT_EQ (t.clipImageCount(), plainClips) << "the others keep theirs, the edited clip has a new one";
        TimelineWindow fresh;
        fresh.workspace->project = w.workspace->project;
        fresh.timeline.view.loopOn = true;
        fresh.timeline.view.pixelsPerSecond = 110.0;
        fresh.timeline.refresh();
        const auto expected = fresh.render();
        const auto [editDifference, editAt] = qvtest::largestDifference (expected, afterEdit, expected.getBounds());
        EXPECT_LE (editDifference, 3) << editAt.toString();
        const auto r = t.view.clipRect (2, edited.timelineStartFrame, edited.timelineDurationFrames).getSmallestIntegerContainer();
        EXPECT_GT (differingPixels (fromImages, afterEdit, r), 100) << "the edit shows";

        // A scroll, as a zoom, paints every clip directly and keeps no image.
        t.view.viewStart += sr / 10;
        (void) w.render();
        EXPECT_EQ (t.clipImageCount(), 0u);
    }
}
