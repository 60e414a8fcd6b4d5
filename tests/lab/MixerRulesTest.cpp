// The mixer's rules without a window: the fader scale, the meters' ballistics and the peak array's
// read-and-clear, the fader's and knob's steps, typed gains, the strip and view geometry and texts.
#include "lab/mixer/ControlSteps.h"
#include "lab/mixer/MeterDrawing.h"
#include "lab/mixer/MixerLayout.h"
#include "lab/mixer/MixerMeters.h"
#include "lab/mixer/MixerTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace marrowick::lab;
using R = juce::Rectangle<int>;

TEST (MixerRules, TheFaderScaleMapsItsBreakpointsBothWays)
{
    const std::pair<double, double> points[] = {
        { -200.0, 0.0 }, { -80.0, 0.0 }, { -60.0, 0.0 }, { -48.0, 0.5 / 7.0 }, { -36.0, 1.0 / 7.0 }, { -30.0, 1.5 / 7.0 }, { -24.0, 2.0 / 7.0 }, { -18.0, 3.0 / 7.0 },
        { -12.0, 4.0 / 7.0 }, { -6.0, 5.0 / 7.0 }, { 0.0, 6.0 / 7.0 }, { 6.0, 1.0 }, { 12.0, 1.0 }, { 20.0, 1.0 },
    };
    for (const auto& [dB, position] : points)
        EXPECT_NEAR (dbToFaderPosition (dB), position, 1e-12) << dB;
    EXPECT_EQ (dbToFaderPosition (std::numeric_limits<double>::quiet_NaN()), 0.0);

    const std::pair<double, double> positions[] = {
        { -1.0, -120.0 }, { 0.0, -120.0 }, { 0.004, -120.0 }, { 1.0 / 7.0, -36.0 }, { 6.0 / 7.0, 0.0 }, { 1.0, 6.0 }, { 3.0, 6.0 },
    };
    for (const auto& [position, dB] : positions)
        EXPECT_NEAR (faderPositionToDb (position), dB, 1e-9) << position;
    EXPECT_NEAR (faderPositionToDb (0.0041), -59.3112, 1e-3);
    // A position that is not finite is silence, never a NaN or a full-scale gain.
    EXPECT_EQ (faderPositionToDb (std::numeric_limits<double>::quiet_NaN()), -120.0);
    EXPECT_EQ (faderPositionToDb (std::numeric_limits<double>::infinity()), -120.0);
    EXPECT_EQ (faderPositionToDb (-std::numeric_limits<double>::infinity()), -120.0);
    for (double p = 0.005; p < 1.0; p += 0.0173)
        EXPECT_NEAR (dbToFaderPosition (faderPositionToDb (p)), p, 1e-12) << p;
    for (double dB : { -59.0, -30.0, -7.5, 0.0, 3.0 })
        EXPECT_NEAR (faderPositionToDb (dbToFaderPosition (dB)), dB, 1e-9) << dB;
}

TEST (MixerRules, MeterBallisticsOverAScriptedRunOfBlocks)
{
    struct Step
    {
        float raw;
        double now, dt;
        float level, peak;
        bool clipped;
    };
    // Attack at once, release at 26 dB/s, peak held 1.5 s then 40 dB/s, the lamp lit above 1.0 only.
    const Step steps[] = {
        { 1.0f, 10.0, 1.0 / 30.0, 0.0f, 0.0f, false },        // full scale: 0 dB, no lamp
        { 0.0f, 10.5, 0.5, -13.0f, 0.0f, false },             // falls 13 dB in 0.5 s; peak held
        { 0.0f, 11.5, 0.2, -18.2f, 0.0f, false },             // still held at exactly 1.5 s
        { 0.0f, 11.6, 0.1, -20.8f, -4.0f, false },            // then falls at 40 dB/s
        { 0.5f, 11.7, 0.1, -6.0206f, -8.0f, false },          // a block below the peak: the level jumps, the peak falls on
        { 1.01f, 11.8, 0.1, 0.0864f, 0.0864f, true },         // above full scale lights the lamp
        { 0.0f, 11.9, 0.1, -2.5136f, 0.0864f, true },         // and it stays lit in silence
    };
    MeterState m;
    for (const auto& s : steps)
    {
        m.update (s.raw, s.raw, s.now, s.dt);
        EXPECT_NEAR (m.levelLeft, s.level, 1e-3) << s.now;
        EXPECT_NEAR (m.peakRight, s.peak, 1e-3) << s.now;
        EXPECT_EQ (m.clipped, s.clipped) << s.now;
    }
    // From 0 dB the level reaches the floor in about 4.6 s.
    MeterState falling;
    falling.update (1.0f, 1.0f, 1.0, 1.0 / 30.0);
    double now = 1.0;
    int ticks = 0;
    while (falling.levelLeft > -120.0f && ticks < 1000)
    {
        now += 1.0 / 30.0;
        falling.update (0.0f, 0.0f, now, 1.0 / 30.0);
        ++ticks;
    }
    EXPECT_NEAR (ticks / 30.0, 4.6, 0.05);
}

TEST (MixerRules, ANonFiniteRawPeakShowsFullScaleWithTheLampAndTheNextFiniteBlockTakesOver)
{
    for (const float broken : { INFINITY, NAN })
    {
        MeterState m;
        m.update (broken, 0.0f, 5.0, 1.0 / 30.0);
        EXPECT_FLOAT_EQ (m.levelLeft, 6.0f) << broken;
        EXPECT_FLOAT_EQ (m.peakLeft, 6.0f) << broken;
        EXPECT_TRUE (m.clipped) << broken;
        m.update (0.25f, 0.0f, 5.1, 0.1);
        EXPECT_TRUE (std::isfinite (m.levelLeft) && std::isfinite (m.peakLeft)) << broken;
        EXPECT_NEAR (m.levelLeft, 6.0f - 2.6f, 1e-4) << broken;
        for (int i = 0; i < 40; ++i)
            m.update (0.25f, 0.0f, 5.2 + 0.2 * i, 0.2);
        EXPECT_NEAR (m.levelLeft, -12.0412f, 1e-3) << broken;
    }
}

TEST (MixerRules, TheMeterClockStepsAndTheFeedsTakeAndClearThePeakArray)
{
    MeterClock clock;
    EXPECT_DOUBLE_EQ (clock.advance (100.0), 1.0 / 30.0);   // first update
    EXPECT_NEAR (clock.advance (100.05), 0.05, 1e-9);
    EXPECT_DOUBLE_EQ (clock.advance (102.05), 0.2);          // a stall of 2 s
    EXPECT_DOUBLE_EQ (clock.advance (101.0), 0.0);           // the clock went back

    MixMeters peaks {};
    peaks[2].store (0.5f);
    peaks[3].store (0.25f);
    peaks[masterMeterIndex].store (1.0f);
    MeterState track, past, master;
    feedTrackMeter (peaks, 1, track, 1.0, 0.1);
    EXPECT_NEAR (track.levelLeft, -6.0206f, 1e-3);
    EXPECT_NEAR (track.levelRight, -12.0412f, 1e-3);
    EXPECT_EQ (peaks[2].load(), 0.0f);
    EXPECT_EQ (peaks[3].load(), 0.0f);
    // A track past the metered ones reads silence and touches nothing.
    peaks[0].store (0.9f);
    feedTrackMeter (peaks, 256, past, 1.0, 0.1);
    EXPECT_EQ (past.levelLeft, -120.0f);
    EXPECT_EQ (peaks[0].load(), 0.9f);
    feedMasterMeter (peaks, master, 1.0, 0.1);
    EXPECT_FLOAT_EQ (master.levelLeft, 0.0f);
    EXPECT_EQ (peaks[masterMeterIndex].load(), 0.0f);
    discardPeaks (peaks);
    for (const auto& entry : peaks)
        EXPECT_EQ (entry.load(), 0.0f);
}

TEST (MixerRules, FaderKeysAndDragsStepAsPromised)
{
    struct KeyCase
    {
        double from;
        FaderKey key;
        bool shift;
        double to;
    };
    const KeyCase keys[] = {
        { -120.0, FaderKey::pageUp, false, -57.0 }, { -120.0, FaderKey::up, false, -59.5 }, { -120.0, FaderKey::pageDown, false, -120.0 },
        { 11.8, FaderKey::up, false, 12.0 },        { 11.95, FaderKey::up, true, 12.0 },    { -3.0, FaderKey::home, false, 0.0 },
        { -59.8, FaderKey::down, false, -120.0 },   { -6.0, FaderKey::down, true, -6.1 },   { 0.0, FaderKey::pageDown, false, -3.0 },
        // A typed level below the scale steps up from -60 as silence does, instead of into silence.
        { -75.0, FaderKey::up, false, -59.5 },      { -75.0, FaderKey::pageUp, false, -57.0 },
    };
    for (const auto& k : keys)
        EXPECT_NEAR (faderKeyValue (k.from, k.key, k.shift), k.to, 1e-9) << k.from << " key " << (int) k.key;

    const float track = 200.0f;
    EXPECT_NEAR (faderDragValue (0.0, track / 4.0f, track, false), 6.0, 1e-9);   // a quarter of the track up from 0 dB
    EXPECT_NEAR (faderDragValue (0.0, track / 4.0f, track, true), faderPositionToDb (6.0 / 7.0 + 0.05), 0.05);
    EXPECT_LE (faderDragValue (10.0, 1.0f, track, false), 6.0);                  // a typed +10 drags from the top
    EXPECT_NEAR (faderDragValue (10.0, -1.0f, track, false), std::round (faderPositionToDb (1.0 - 1.0 / 200.0) * 10.0) / 10.0, 1e-9);
    EXPECT_EQ (faderDragValue (0.0, -track, track, false), -120.0);              // the bottom is silence
    EXPECT_EQ (faderDragValue (-4.5, 30.0f, 0.0f, false), -4.5);                 // a track without height moves nothing

    const std::tuple<float, float, bool, double> pans[] = {
        { 150.0f, 0.0f, false, 1.0 }, { 0.0f, -150.0f, false, 1.0 }, { -75.0f, 0.0f, false, -0.5 }, { 150.0f, 0.0f, true, 0.25 },
        { 0.6f, 0.0f, false, 0.0 },   { 400.0f, 0.0f, false, 1.0 },
    };
    for (const auto& [dx, dy, fine, value] : pans)
        EXPECT_NEAR (panDragValue (0.0, dx, dy, fine), value, 1e-12) << dx << "," << dy;
    EXPECT_NEAR (panKeyValue (0.0, -1), -0.01, 1e-12);
    EXPECT_NEAR (panKeyValue (0.995, 1), 1.0, 1e-12);
}

TEST (MixerRules, TypedGainsReadAsTheReadoutPromises)
{
    const std::pair<const char*, std::optional<double>> cases[] = {
        { "+3.5 dB", 3.5 },  { "-6", -6.0 },       { "-inf", -120.0 }, { "INF", -120.0 }, { "\xe2\x88\x9e", -120.0 },
        { "-75.04", -75.0 }, { "-42.37", -42.37 }, { "20", 12.0 },     { "+60", 12.0 },   { "-200", -120.0 },
        { "abc", std::nullopt }, { "", std::nullopt }, { " 0 db ", 0.0 },
    };
    for (const auto& [text, expected] : cases)
    {
        const auto typed = typedStripGain (juce::String (juce::CharPointer_UTF8 (text)));
        ASSERT_EQ (typed.has_value(), expected.has_value()) << text;
        if (expected)
        {
            EXPECT_NEAR (*typed, *expected, 1e-9) << text;
        }
    }
}

TEST (MixerRules, StripLayoutAtTheTwoDensitiesAndHeights)
{
    // A narrow tall track strip.
    const auto narrowTall = layoutStrip (108, 600, false);
    EXPECT_FALSE (narrowTall.shortStrip);
    EXPECT_EQ (narrowTall.header, R (8, 8, 92, 58));
    EXPECT_EQ (narrowTall.badge, R (8, 70, 92, 26));
    EXPECT_EQ (narrowTall.solo, R (16, 100 + 4, 26, 26));
    EXPECT_EQ (narrowTall.mute.getRight(), 16 + 76);
    EXPECT_EQ (narrowTall.menuRow, R (8, 560, 92, 32));
    EXPECT_EQ (narrowTall.menuButton.getWidth(), 34);
    EXPECT_EQ (narrowTall.readout, R (8, 536, 92, 24));
    // The fader's track spans exactly the scale.
    EXPECT_EQ (narrowTall.fader.getY() + 10, narrowTall.scale.getY());
    EXPECT_EQ (narrowTall.fader.getBottom() - 10, narrowTall.scale.getBottom());
    EXPECT_EQ (narrowTall.meter.getWidth() + narrowTall.scale.getWidth() + narrowTall.fader.getWidth(), 16 + 22 + 26);

    // A wide strip uses the wider columns; a short one has no menu row and no third separator.
    const auto wideShort = layoutStrip (164, 300, false);
    EXPECT_TRUE (wideShort.shortStrip);
    EXPECT_EQ (wideShort.header.getHeight(), 38);
    EXPECT_EQ (wideShort.meter.getWidth(), 22);
    EXPECT_EQ (wideShort.fader.getWidth(), 36);
    EXPECT_TRUE (wideShort.menuRow.isEmpty());
    EXPECT_EQ (wideShort.separators[2], 0);
    EXPECT_EQ (wideShort.panKnob.getWidth(), 26);

    // MASTER: a text area and no buttons; tiny strips keep every rectangle inside themselves.
    const auto master = layoutStrip (132, 600, true);
    EXPECT_EQ (master.masterText.getHeight(), 76);
    EXPECT_TRUE (master.solo.isEmpty() && master.menuRow.isEmpty());
    for (const auto& [w, h] : { std::pair { 0, 0 }, { 20, 30 }, { 108, 60 } })
    {
        const auto tiny = layoutStrip (w, h, false);
        EXPECT_GE (tiny.meter.getHeight(), 0) << w << "x" << h;
        EXPECT_GE (tiny.region.getHeight(), 0) << w << "x" << h;
        EXPECT_LE (tiny.readout.getBottom(), std::max (h - 8, 8)) << w << "x" << h;
    }
    EXPECT_EQ (stripGripBounds (layoutStrip (164, 600, false)), (juce::Rectangle<float> (10.0f, 12.0f, 38.0f, 38.0f)));
    EXPECT_EQ (stripBadgeBox (narrowTall), R (22, 71, 64, 24));
    // A meter tick repaints the lamp, the bars and the letters below them, not the scale or fader.
    const auto moving = stripMeterArea (narrowTall);
    EXPECT_TRUE (moving.contains (narrowTall.meter) && moving.contains (stripClipLampZone (narrowTall)));
    EXPECT_EQ (moving.getBottom(), narrowTall.region.getBottom());
    EXPECT_LE (moving.getRight(), narrowTall.scale.getX() + 4);
    EXPECT_TRUE (opensStripMenu (narrowTall, { 90, 20 }, false));
    EXPECT_FALSE (opensStripMenu (narrowTall, { 50, 20 }, false));
    EXPECT_TRUE (opensStripMenu (narrowTall, { 50, 20 }, true));
    EXPECT_FALSE (opensStripMenu (narrowTall, { 50, 200 }, true));
}

TEST (MixerRules, ViewWidthsAndVisibleStripsAtSeveralWindowWidths)
{
    struct Case
    {
        int width;
        bool narrow;
        int strip, master, viewport, visibleOf40;
    };
    const Case cases[] = {
        { 1000, true, 108, 132, 830, 7 },     // 972 - 132 = 840, less 10
        { 1600, false, 164, 178, 1384, 8 },   // provisional 1372: (1372 - 56) / 8 = 164
        { 1764, false, 185, 199, 1527, 7 },   // the LAB page's mixer at 1920 x 1080
        { 800, false, 150, 170, 592, 3 },     // clamped to 150 at the small end
        { 3000, false, 200, 214, 2748, 13 },  // and to 200 at the large end
        { 748, true, 108, 132, 578, 5 },      // a small window's mixer
    };
    for (const auto& c : cases)
    {
        const auto l = layoutMixerView (c.width, 400, c.narrow);
        EXPECT_EQ (l.stripWidth, c.strip) << c.width;
        EXPECT_EQ (l.master.getWidth(), c.master) << c.width;
        EXPECT_EQ (l.viewport.getWidth(), c.viewport) << c.width;
        EXPECT_EQ (l.master.getRight(), c.width - 14) << c.width;
        EXPECT_EQ (mixerVisibleStrips (l, 40), c.visibleOf40) << c.width;
        EXPECT_EQ (mixerVisibleStrips (l, 2), std::min (2, c.visibleOf40)) << c.width;
        EXPECT_EQ (mixerVisibleStrips (l, 0), 0);
        // Every counted strip fits whole, at the width it is laid out at.
        EXPECT_LE (mixerStripBounds (l, c.visibleOf40 - 1).getRight(), l.viewport.getWidth()) << c.width;
        EXPECT_GT (mixerStripBounds (l, c.visibleOf40).getRight(), l.viewport.getWidth()) << c.width;
        EXPECT_EQ (mixerArrowStep (l), c.strip + 8);
    }
}

TEST (MixerRules, ScrollingFromThePointerAndRevealingAStrip)
{
    const auto l = layoutMixerView (1000, 400, true);   // viewport 830 wide at x 14
    const int vw = l.viewport.getWidth();
    const int content = mixerContentWidth (l, 40);
    EXPECT_EQ (content, 116 * 40 - 8);
    EXPECT_EQ (scrollXForPointer (l, content, 14.0f + 34.0f), 0);
    EXPECT_EQ (scrollXForPointer (l, content, 0.0f), 0);
    EXPECT_EQ (scrollXForPointer (l, content, 14.0f + (float) vw / 2.0f), (content - vw) / 2);
    EXPECT_EQ (scrollXForPointer (l, content, 14.0f + (float) vw - 34.0f), content - vw);
    EXPECT_EQ (scrollXForPointer (l, content, 5000.0f), content - vw);
    EXPECT_EQ (scrollXForPointer (l, 500, 400.0f), 0);   // content narrower than the view
    // A viewport no wider than its margins has no track to follow.
    const auto cramped = layoutMixerView (230, 400, true);
    ASSERT_LE (cramped.viewport.getWidth(), 68);
    EXPECT_EQ (scrollXForPointer (cramped, 4000, 60.0f), 0);

    EXPECT_EQ (revealStripX (l, content, 3, 0), 0);                 // whole in view: stays
    EXPECT_EQ (revealStripX (l, content, 7, 0), 7 * 116 - 8);       // partly outside: 8 px from the left
    EXPECT_EQ (revealStripX (l, content, 0, 500), 0);                // never before the first strip
    EXPECT_EQ (revealStripX (l, content, 39, 0), content - vw);      // nor past the last

    const auto thumb = scrollThumb (l, content, 0);
    EXPECT_FLOAT_EQ (thumb.getX(), 48.0f);
    EXPECT_GE (thumb.getWidth(), 24.0f);
    EXPECT_FLOAT_EQ (scrollThumb (l, content, content - vw).getRight(), scrollTrack (l).getRight());
}

TEST (MixerRules, HeaderTextsAndTheLitSegments)
{
    EXPECT_EQ (mixerTitle ("Night drive"), "PROJECT  /  NIGHT DRIVE  /  LAB  /  MIX");
    EXPECT_EQ (mixerCountText (1, 1, false), "1 TRACK");
    EXPECT_EQ (mixerCountText (3, 3, false), "3 TRACKS");
    EXPECT_EQ (mixerCountText (40, 7, true), juce::String (juce::CharPointer_UTF8 ("7 VISIBLE \xc2\xb7 SCROLL FOR MORE")));
    EXPECT_EQ (masterGainStatus (-120.0),
               juce::String (juce::CharPointer_UTF8 ("Master mix gain -\xe2\x88\x9e dB: playback and every render. The SPEAKER slider stays monitor only.")));
    EXPECT_TRUE (masterGainStatus (-3.26).startsWith ("Master mix gain -3.3 dB"));

    // A meter 70 px tall from y 0: 0 dB sits at y 10, so the segment with its top at 8 is lit at
    // 0 dB and the one above it is not; silence lights nothing.
    EXPECT_TRUE (meterSegmentLit (0.0f, 0.0f, 70.0f, 8.0f));
    EXPECT_FALSE (meterSegmentLit (0.0f, 0.0f, 70.0f, 4.0f));
    EXPECT_TRUE (meterSegmentLit (6.0f, 0.0f, 70.0f, 0.0f));
    EXPECT_FALSE (meterSegmentLit (-120.0f, 0.0f, 70.0f, 66.0f));
    EXPECT_TRUE (meterSegmentLit (-50.0f, 0.0f, 70.0f, 66.0f));
    EXPECT_FALSE (meterSegmentLit (-59.0f, 0.0f, 70.0f, 66.0f));
}
