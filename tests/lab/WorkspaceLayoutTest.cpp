/*
 * Checks the page's geometry, its level meters and its status message timing as plain
 * calculations, without creating a component. Layout tests change fields of one design-size input
 * and compare the returned rectangles and visibility flags. Meter tests pass their own clock and
 * time step, so holds and falls are exact and need no waiting. The broken-sample test also runs
 * the audio side's peak collection, to cover the path from a block to the displayed level.
 */
#include "audio/MixMeters.h"
#include "lab/MeterState.h"
#include "lab/WorkspaceLayout.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace marrowick::lab;
using R = juce::Rectangle<int>;

namespace
{
// The label widths are fixed numbers instead of measured text, so the tool positions do not depend
// on the fonts of the machine. The other fields keep their defaults, which stand for the 1920 x
// 1080 page.
WorkspaceLayoutInput designSize()
{
    WorkspaceLayoutInput in;
    in.toolLabelWidths = { 40.0f, 34.0f, 32.0f, 24.0f, 32.0f };
    return in;
}
} // namespace

TEST (WorkspaceLayout, AtTheDesignSizeEveryElementSitsAtItsDesignRectangle)
{
    const auto l = layoutWorkspace (designSize());
    const std::pair<R, R> cases[] = {
        { l.inspectorButton, { 68, 184, 134, 44 } }, { l.edit, { 208, 184, 84, 44 } },       { l.mix, { 298, 184, 70, 44 } },
        { l.fadeOutButton, { 940, 190, 112, 32 } },  { l.zoomSlider, { 1590, 196, 120, 22 } }, { l.timelineFrame, { 58, 250, 1804, 552 } },
        { l.timeline, { 78, 262, 1764, 428 } },      { l.hintStrip, { 78, 690, 1764, 40 } },    { l.loop, { 203, 745, 44, 44 } },
        { l.seek, { 840, 752, 420, 30 } },           { l.masterMeter, { 1290, 752, 180, 30 } }, { l.foldButton, { 1712, 830, 150, 43 } },
        { l.tabs[3], { 490, 830, 132, 43 } },        { l.fadeOutBox, { 1464, 923, 146, 50 } },  { l.apply, { 1712, 911, 150, 50 } },
        { l.exportButton, { 1652, 1023, 210, 46 } }, { l.messageCentred, { 500, 1023, 818, 46 } },
    };
    for (const auto& [placed, design] : cases)
        EXPECT_EQ (placed, design) << design.toString();
    EXPECT_EQ (l.foldText, "HIDE PANEL");
    EXPECT_TRUE (l.timelineVisible && l.clipControlsVisible && l.tabsVisible);
    EXPECT_FALSE (l.mixerVisible || l.inspectorVisible || l.pitchTimeVisible || l.processShelfVisible);

    // The five tools share what their labels leave of 296 units, left to right without gaps.
    EXPECT_EQ (l.tools[0].getX(), 524);
    // Edges are rounded to whole pixels, hence the tolerance of 1. The labels take 162 of the 296
    // units, leaving 134 to share out.
    for (size_t i = 1; i < l.tools.size(); ++i)
        EXPECT_NEAR (l.tools[i].getX(), l.tools[i - 1].getRight(), 1) << i;
    EXPECT_NEAR (l.tools[4].getRight(), 524 + 296, 1);
}

TEST (WorkspaceLayout, ScaleFoldShelfInspectorAndTabsMoveAndHideWhatTheySay)
{
    auto in = designSize();
    in.width = 960;
    in.height = 540;
    in.offset = 20;
    // The design rectangle 208, 184, 84, 44 halves to 104, 92, 42, 22, and the offset of 20 is
    // then taken from y, giving 72.
    EXPECT_EQ (layoutWorkspace (in).edit, R (104, 72, 42, 22));  // half size, measured from the parent's top

    in = designSize();
    in.folded = true;
    auto l = layoutWorkspace (in);
    // Folding gives 150 units to the timeline: its height goes from 428 to 578, and what lies
    // below it moves down by as much, the hint strip from 690 to 840 and the master meter from 752
    // to 902.
    EXPECT_EQ (l.hintStrip.getY(), 840);
    EXPECT_EQ (l.addButton.getY(), 844);
    EXPECT_EQ (l.masterMeter.getY(), 902);
    EXPECT_EQ (l.timeline.getHeight(), 578);
    EXPECT_EQ (l.foldButton, R (58, 962, 260, 36));
    EXPECT_EQ (l.foldText, "SHOW CLIP PANEL");
    EXPECT_FALSE (l.tabsVisible || l.clipControlsVisible || l.pitchTimeVisible || l.processShelfVisible);

    // The review shelf cancels the fold and hides the lower panel's controls.
    in.reviewShelfVisible = true;
    // The folded flag is still set in the input, so this shows the shelf overriding it: no extra
    // height, and the hint strip back at 690.
    l = layoutWorkspace (in);
    EXPECT_EQ (l.foldExtra, 0);
    EXPECT_EQ (l.hintStrip.getY(), 690);
    EXPECT_FALSE (l.tabsVisible || l.clipControlsVisible);

    // The inspector shares the EDIT view; MIX hides it and the mixer takes the full width.
    in = designSize();
    in.inspectorOn = true;
    l = layoutWorkspace (in);
    EXPECT_TRUE (l.inspectorVisible);
    // The inspector takes 340 units from the left. The timeline starts at 418 instead of 78 and is
    // narrower by the same amount, so its right edge stays at 1842.
    EXPECT_EQ (l.timeline, R (418, 262, 1424, 428));
    // The inspector stays switched on in the input; the mode alone hides it, so returning to EDIT
    // can show it again.
    in.mode = LabViewMode::mix;
    l = layoutWorkspace (in);
    EXPECT_FALSE (l.inspectorVisible || l.timelineVisible);
    EXPECT_TRUE (l.mixerVisible);
    EXPECT_EQ (l.mixer, R (78, 262, 1764, 428));

    const std::tuple<LowerTab, bool, bool, bool> tabs[] = {
        { LowerTab::clip, true, false, false },
        { LowerTab::pitchTime, false, true, false },
        { LowerTab::process, false, false, true },
    };
    for (const auto& [tab, clip, pitchTime, process] : tabs)
    {
        in = designSize();
        in.tab = tab;
        l = layoutWorkspace (in);
        EXPECT_EQ (l.clipControlsVisible, clip) << lowerTabName (tab);
        EXPECT_EQ (l.pitchTimeVisible, pitchTime) << lowerTabName (tab);
        EXPECT_EQ (l.processShelfVisible, process) << lowerTabName (tab);
        // Names must convert back to the same tab, or a tab kept by name would reopen as another
        // one.
        EXPECT_EQ (lowerTabFromName (lowerTabName (tab)), tab);
    }
}

TEST (WorkspaceLayout, TheSourcePanelIsCentredAndKeptInsideThePage)
{
    // Centred means (1920 - 1120) / 2 = 400 from the left, with the top at the requested 250.
    EXPECT_EQ (sourcePanelBounds (1920, 1080, 1.0f, 250), R (400, 250, 1120, 560));
    // A short page: the panel is at least 470 high and its bottom stays 12 px from the edge.
    const auto small = sourcePanelBounds (800, 480, 800.0f / 1920.0f, 111);
    EXPECT_EQ (small.getHeight(), 470);
    EXPECT_EQ (small.getWidth(), 537);
    // 480 - 12 = 468. The gap at the bottom takes precedence over the requested top of 111.
    EXPECT_EQ (small.getBottom(), 468);
}

// A panel the user placed keeps its bounds while they fit; past an edge it moves back inside the
// page inset by 4 px, and one larger than that area shrinks to it.
TEST (WorkspaceLayout, AUserPlacedPanelStaysOnThePage)
{
    // Moving keeps the size: the right edge may reach 1920 - 4, so a 700 wide panel goes to x
    // 1216, and 1080 - 4 - 510 gives y 566. The largest size is the page less 4 px on each side,
    // 1912 x 1072.
    const struct
    {
        R placed, kept;
    } cases[] = {
        { R (140, 10, 700, 510), R (140, 10, 700, 510) },
        { R (1800, 1000, 700, 510), R (1216, 566, 700, 510) },
        { R (-300, -50, 700, 510), R (4, 4, 700, 510) },
        { R (100, 100, 2500, 1500), R (4, 4, 1912, 1072) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (userPlacedPanelBounds (c.placed, 1920, 1080), c.kept) << c.placed.toString();
}

TEST (WorkspaceLayout, MeterLevelsFallPeaksHoldAndTheClipFlagStays)
{
    MeterState m;
    // Arguments are the left and right peak as linear gain, the clock in seconds and the time
    // since the last update. Gain 1.0 is 0 dB and does not count as clipping; 0.5 is about -6.02
    // dB.
    m.update (1.0f, 0.5f, 10.0, 1.0 / 30.0);
    EXPECT_FLOAT_EQ (m.levelLeft, 0.0f);
    EXPECT_NEAR (m.levelRight, -6.0206f, 1e-3);
    EXPECT_FALSE (m.clipped);
    m.update (0.0f, 0.0f, 10.5, 0.5);
    EXPECT_FLOAT_EQ (m.levelLeft, -13.0f);  // 26 dB per second
    EXPECT_FLOAT_EQ (m.peakLeft, 0.0f);     // held for 1.5 s
    // The hold is measured on the clock, 1.6 s since the peak, but the fall uses the time step: 40
    // x 0.1 = 4 dB, although the clock moved on by 1.1 s.
    m.update (0.0f, 0.0f, 11.6, 0.1);
    EXPECT_FLOAT_EQ (m.peakLeft, -4.0f);    // then 40 dB per second
    m.update (1.5f, 0.0f, 11.7, 0.1);
    m.update (0.0f, 0.0f, 30.0, 0.2);
    EXPECT_TRUE (m.clipped);
    // Twenty seconds of silence bring level and peak down to the -120 dB floor, where the meter
    // goes idle. The clip flag neither fades nor keeps the meter active.
    for (int i = 0; i < 100; ++i)
        m.update (0.0f, 0.0f, 31.0 + i * 0.2, 0.2);
    EXPECT_FALSE (m.isActive());
    EXPECT_EQ (m.levelLeft, -120.0f);
    EXPECT_TRUE (m.clipped);
}

// A block with a broken sample, as the audio thread's peak array hands it on, does not hold the
// meter at full scale: it falls as after any loud block and comes to rest after the silence.
TEST (WorkspaceLayout, AMeterFedANonFiniteBlockRecoversOnTheFiniteOnesAfterIt)
{
    struct Case
    {
        const char* name;
        float broken;
        // An infinite sample of either sign is over full scale and counts as clipping; NaN does
        // not.
        bool lightsTheClipLamp;
    };
    for (const auto& c : { Case { "+inf", INFINITY, true }, Case { "-inf", -INFINITY, true }, Case { "NaN", NAN, false } })
    {
        MixMeters meters {};
        const float block[] = { 0.25f, c.broken, 0.25f };
        meterMaster (&meters, block, block, 3);
        MeterState m;
        double now = 10.0;
        m.update (takePeak (meters[masterMeterIndex]), takePeak (meters[masterMeterIndex + 1]), now, 1.0 / 30.0);
        EXPECT_EQ (m.clipped, c.lightsTheClipLamp) << c.name;
        EXPECT_TRUE (std::isfinite (m.levelLeft) && std::isfinite (m.peakLeft)) << c.name;

        const float half[] = { 0.5f, -0.5f };
        // Eight seconds of ticks at 30 per second outlast the 1.5 s peak hold and the fall after
        // it, so whatever the broken block left behind must have given way to the 0.5 blocks.
        for (int tick = 0; tick < 30 * 8; ++tick)
        {
            meterMaster (&meters, half, half, 2);
            now += 1.0 / 30.0;
            m.update (takePeak (meters[masterMeterIndex]), takePeak (meters[masterMeterIndex + 1]), now, 1.0 / 30.0);
        }
        EXPECT_NEAR (m.levelLeft, -6.0206f, 1e-3) << c.name << ": the level reads the finite blocks";
        EXPECT_NEAR (m.peakLeft, -6.0206f, 1e-3) << c.name;
        // Eight seconds at 26 dB per second is 208 dB, more than the way down to the floor.
        for (int tick = 0; tick < 30 * 8; ++tick)
        {
            now += 1.0 / 30.0;
            m.update (0.0f, 0.0f, now, 1.0 / 30.0);
        }
        EXPECT_FALSE (m.isActive()) << c.name << ": silence brings it to rest, so the page stops repainting it";
    }
}

// Elapsed times are in milliseconds, and the limit is exclusive: a confirmation shows at 4999 and
// is gone at 5000. Unsaved edits or the problem flag keep it up, and a text that is no such
// confirmation, like "Loop on", does not expire.
TEST (WorkspaceLayout, SaveOpenAndExportConfirmationsExpireUnlessEditsAreUnsaved)
{
    const std::tuple<const char*, bool, double, bool, bool> cases[] = {
        { "Project saved to X", false, 4999.0, false, true },
        { "Project saved to X", false, 5000.0, false, false },
        { "Project saved to X", false, 9000.0, true, true },
        { "Exported bounce.wav", false, 6000.0, false, false },
        { "Project opened", false, 6000.0, false, false },
        { "Project saved", true, 6000.0, false, true },
        { "Loop on", false, 60000.0, false, true },
    };
    for (const auto& [text, problem, elapsed, unsaved, shown] : cases)
        EXPECT_EQ (messageShown (text, problem, 1000.0, 1000.0 + elapsed, unsaved), shown) << text << " " << elapsed;
}

TEST (WorkspaceLayout, TheHintTextAndTheClipPanelLabelsScaleWithThePage)
{
    const auto design = layoutWorkspace (designSize());
    EXPECT_EQ (design.hintTextInset, 300);
    EXPECT_EQ (design.panelLabelRise, 26);
    EXPECT_EQ (design.panelLabelHeight, 20);
    auto in = designSize();
    in.width = 1440;
    in.height = 810;
    const auto small = layoutWorkspace (in);
    EXPECT_EQ (small.hintTextInset, 225);
    // The page is at 0.75 of the design size, so 26 becomes 19.5 and rounds up to 20, while 300
    // and 20 scale exactly to 225 and 15.
    EXPECT_EQ (small.panelLabelRise, 20);
    EXPECT_EQ (small.panelLabelHeight, 15);
}
