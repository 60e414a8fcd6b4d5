/*
 * Paints the timeline in a window of its own, saves each picture as a screenshot and samples or
 * counts pixels at known places in it. Both tests run once per theme and build a new
 * TimelineWindow each time, so edits made in the light round cannot reach the dark one. The
 * project is edited directly, and refresh shows the edit to the timeline before the next render.
 * The fixed coordinates belong to the zoom, scroll and window size in force at that render, so
 * changing one of those moves what they hit.
 */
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

// The synthetic project as a user would see it mid-session: a loop on, clip 11 selected, the
// playhead at 2.5 s and the meters moving.
void dressUp (TimelineWindow& w)
{
    auto& project = w.workspace->project;
    // Positions are in frames, sr to the second, so the loop runs from 1 s to 3 s. At 100 px per
    // second, with the 2.5 s playhead at x = 620, it covers x = 470 to 670; the loop bar is
    // therefore sampled at 640.
    project.renderRange = RenderRange { sr, 3 * sr };
    project.uiState.selectedClipIds = { uuid (11) };
    project.tracks[1].mute = true;
    project.tracks[0].solo = true;
    project.tracks[0].gainDb = -6.0;
    // Multiplying before dividing keeps the half second in whole-number arithmetic: 5 / 2 * sr
    // would land on 2 s.
    w.workspace->playhead = 5 * sr / 2;
    w.timeline.view.loopOn = true;
    w.timeline.selectedTrackId = uuid (100);
    // The readings are fixed so that the renders do not vary: track 0 gives -12, -18 and 1, track
    // 1 gives -18, -18 and 0.
    w.timeline.getTrackMeter = [] (int i) { return std::array<float, 3> { -12.0f - 6.0f * static_cast<float> (i), -18.0f, i == 0 ? 1.0f : 0.0f }; };
}
} // namespace

// A timeline with clips, fades, a crossfade, a loop and missing media at two zoom levels, and in
// the middle of a move, in both themes.
TEST (LabTimelineScreens, ClipsFadesCrossfadeLoopAndMissingMediaInBothThemes)
{
    qvtest::useShellDisplay();
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        TimelineWindow w;
        dressUp (w);
        auto& t = w.timeline;
        const auto accent = marrowick::visual::colour (marrowick::visual::Role::orange);

        t.refresh();
        auto image = w.render();
        qvtest::saveScreenshot (image, juce::String ("lab-timeline-100pps-") + themeName (theme));
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (620, 71), accent, 4)) << "playhead head";
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (745, 203), juce::Colour (0xFFF6F5F1), 4)) << "crossfade diamond";
        // The bar is translucent, so the expected colour is the accent at 85 % blended over the
        // dark behind it.
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (640, 43),
                                         qvtest::over (juce::Colour (0xFF1B1D1E), accent.withMultipliedAlpha (0.85f)), 6))
            << "the loop bar of a loop that is on";
        EXPECT_GT (qvtest::countPixels (image, { 575, 225, 190, 45 }, juce::Colour (0xFFF1D6CC), 30), 20) << "missing media text";
        EXPECT_GT (qvtest::countPixels (image, { 575, 225, 190, 45 }, qvtest::over (juce::Colour (0xFF17191A), juce::Colour (0xFF6B4A3F).withMultipliedAlpha (0.6f)), 20), 40)
            << "missing media hatching";
        EXPECT_GT (qvtest::countPixels (image, { 70, 88, 180, 28 }, juce::Colour (0xFFF1F0EC), 20), 30) << "track name";
        EXPECT_GT (qvtest::countPixels (image, { 480, 100, 180, 30 }, juce::Colour (0xFFF4F3EE), 80), 30) << "waveform bars";
        EXPECT_GT (qvtest::countPixels (image, { 67, 124, 26, 26 }, marrowick::visual::colour (marrowick::visual::Role::yellow), 4), 100)
            << "solo on";

        // Closer in, bars and beats at 120 BPM.
        w.workspace->project.tempoBpm = 120.0;
        t.view.barsRuler = true;
        t.view.pixelsPerSecond = 260.0;
        // The view now starts at 0.8 s, which puts the playhead 1.7 s, or 442 px, right of the
        // lanes' left edge. The check below asks the view for that x instead of repeating the sum.
        t.view.viewStart = 8 * sr / 10;
        t.refresh();
        image = w.render();
        qvtest::saveScreenshot (image, juce::String ("lab-timeline-260pps-bars-") + themeName (theme));
        const auto playheadX = juce::roundToInt (t.view.frameToX (5 * sr / 2));
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (playheadX, 71), accent, 4)) << "playhead head";
        EXPECT_GT (qvtest::countPixels (image, { 76, 48, 58, 24 }, juce::Colour (0xFF3A3D3E), 4), 200) << "BARS is the active ruler button";

        // In the middle of a move of clip 12 onto the Keys lane: ghost and hint.
        t.view.barsRuler = false;
        t.view.pixelsPerSecond = 100.0;
        t.view.viewStart = 0;
        SyntheticMouse mouse (t);
        mouse.press ({ 900, 110 });
        mouse.drag ({ 980, 240 });
        // The pointer is now 100 px right of the press, one second at this zoom. The button stays
        // down through the render, because the ghost and the hint belong to the unfinished
        // gesture.
        mouse.drag ({ 1000, 240 });
        image = w.render();
        qvtest::saveScreenshot (image, juce::String ("lab-timeline-moving-") + themeName (theme));
        EXPECT_TRUE (t.gesture().hint.isNotEmpty());
        EXPECT_GT (qvtest::countPixels (image, { 1010, 200, 200, 30 }, juce::Colour (0xFFF6F5F1), 10), 200) << "hint bubble";
        EXPECT_GT (qvtest::countPixels (image, { 1010, 200, 200, 30 }, juce::Colour (0xFF151514), 60), 10) << "hint text";
        mouse.release ({ 1000, 240 });

        // A sound dragged over a taken spot: its ghost waits on a new row with the hint.
        t.setDragHover ("artifact:abc", { 600, 180 });
        image = w.render();
        qvtest::saveScreenshot (image, juce::String ("lab-timeline-drop-") + themeName (theme));
        EXPECT_TRUE (t.dropPreview().hint.endsWith ("  NEW TRACK")) << t.dropPreview().hint;
        // Taken from the frame the preview settled on, not from the pointer's x, so the outline is
        // looked for where the ghost really is.
        const auto ghostX = juce::roundToInt (t.view.frameToX (t.dropPreview().frame));
        EXPECT_GT (qvtest::countPixels (image, { ghostX + 10, 285, 150, 4 }, juce::Colour (0xFFF6F5F1), 60), 100)
            << "the ghost's outline on the row after the last track";
        t.clearDragHover();
    }
}

// An empty project and a long one: the message, the track count and the scroll bar.
TEST (LabTimelineScreens, EmptyAndScrollingProjects)
{
    qvtest::useShellDisplay();
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        TimelineWindow w (1000, 330);
        auto& project = w.workspace->project;
        // A copy, taken before the tracks are cleared, from which the second half of the test
        // restores the project.
        const auto full = project;
        project.tracks.clear();
        w.timeline.refresh();
        auto image = w.render();
        qvtest::saveScreenshot (image, juce::String ("lab-timeline-empty-") + themeName (theme));
        EXPECT_GT (qvtest::countPixels (image, { 370, 86, 596, 132 }, juce::Colour (0xFF8E9392), 30), 50) << "empty-project message";

        project = full;
        // Seven more tracks make the content taller than the window. The five colour tokens wrap
        // round, so Layer 6 and Layer 7 reuse the first two.
        for (int i = 0; i < 7; ++i)
            project.tracks.push_back (Track { uuid (300 + i), "Layer " + juce::String (i + 1), marrowick::lab::trackColourTokens[static_cast<size_t> (i % 5)] });
        w.timeline.view.scrollY = 100.0f;
        w.timeline.refresh();
        image = w.render();
        qvtest::saveScreenshot (image, juce::String ("lab-timeline-scrolled-") + themeName (theme));
        // With 244 px visible of 660, the thumb is 244 * 244 / 660 = 90.2 px long (never under 24)
        // and can travel 153.8 px. Scrolled 100 of 416, it has moved 37 px, so its top is at 123
        // and the sample is taken at y = 128.
        const auto thumbTop = 86.0f + (244.0f - std::max (244.0f * 244.0f / 660.0f, 24.0f)) * 100.0f / (660.0f - 244.0f);
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (1000 - 14 + 1, juce::roundToInt (thumbTop) + 5), juce::Colour (0xFF6C7171), 6))
            << "scroll thumb";
    }
}
