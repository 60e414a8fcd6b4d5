/*
 * Works out the page's rectangles and visibility flags in one pass from a plain input struct;
 * separate functions place the floating panels and decide how long a message stays. The scale is
 * filled in first because the rectangles are placed through it, and the fold's extra height comes
 * next because the timeline and transport rows depend on it. Rectangles are computed for hidden
 * controls too, so the visibility flags must be read alongside them.
 */
#include "lab/WorkspaceLayout.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{
juce::String lowerTabName (LowerTab tab)
{
    switch (tab)
    {
        case LowerTab::clip: return "clip";
        case LowerTab::pitchTime: return "pitch_time";
        case LowerTab::process: return "process";
    }
    return "clip";
}

LowerTab lowerTabFromName (const juce::String& name)
{
    if (name == "pitch_time")
        return LowerTab::pitchTime;
    if (name == "process")
        return LowerTab::process;
    // Any other name, an empty one included, selects the clip tab.
    return LowerTab::clip;
}

juce::Rectangle<int> WorkspaceScale::place (float x, float y, float w, float h) const
{
    // The offset is already in pixels, so it is subtracted after scaling. Sizes are rounded
    // separately from positions, so two areas that touch on the canvas can end up a pixel apart or
    // overlapping at some scales.
    return { juce::roundToInt (x * sx), juce::roundToInt (y * sy - (float) offset), juce::roundToInt (w * sx),
             juce::roundToInt (h * sy) };
}

WorkspaceLayout layoutWorkspace (const WorkspaceLayoutInput& in)
{
    WorkspaceLayout l;
    auto& s = l.scale;
    s.sx = (float) in.width / 1920.0f;
    s.sy = (float) in.height / 1080.0f;
    s.offset = in.offset;
    const bool shelf = in.reviewShelfVisible;
    // Folding lengthens the timeline frame to 250 + 552 + 150 = 952, just above the folded button
    // at 962. While the review shelf shows, the fold is ignored, since the shelf starts at 868 and
    // would be covered.
    const float f = in.folded && ! shelf ? 150.0f : 0.0f;
    l.foldExtra = (int) f;
    const auto at = [&s] (float x, float y, float w, float h) { return s.place (x, y, w, h); };

    l.inspectorButton = at (68, 184, 134, 44);
    l.edit = at (208, 184, 84, 44);
    l.mix = at (298, 184, 70, 44);
    l.processMode = at (374, 184, 124, 44);

    float labels = 0.0f;
    for (auto w : in.toolLabelWidths)
        labels += w + 6.0f;
    // The five tools fill 296 units, from 524 to 820. Each gets its label width plus 6 and a fifth
    // of the rest: labels of 30, 26, 30, 22 and 32 use 170, leaving 25.2 each, so the first tool
    // is 61.2 wide. Labels that need more than 296 get no share, and the row runs past 820.
    const float share = std::max (0.0f, 296.0f - labels) / 5.0f;
    float x = 524.0f;
    for (size_t i = 0; i < l.tools.size(); ++i)
    {
        const float w = in.toolLabelWidths[i] + 6.0f + share;
        l.tools[i] = at (x, 190, w, 32);
        x += w;
    }
    l.fadeInButton = at (838, 190, 92, 32);
    l.fadeOutButton = at (940, 190, 112, 32);
    l.trim = at (1062, 190, 66, 32);
    l.snap = at (1160, 190, 78, 32);
    l.grid = at (1262, 190, 78, 32);
    l.zoomLabel = at (1512, 190, 66, 32);
    l.zoomSlider = at (1590, 196, 120, 22);
    l.projectButton = at (1718, 190, 110, 32);
    l.topCard = at (58, 177, 1780, 60);
    const float separators[] = { 512, 828, 1144, 1496 };
    for (size_t i = 0; i < l.topSeparators.size(); ++i)
        l.topSeparators[i] = juce::roundToInt (separators[i] * s.sx);

    l.timelineFrame = at (58, 250, 1804, 552 + f);
    const bool edit = in.mode == LabViewMode::edit;
    l.inspectorVisible = in.inspectorOn && edit;
    // Both variants end at x 1842; with the inspector, which ends at 408, the timeline starts 10
    // units after it.
    l.timeline = l.inspectorVisible ? at (418, 262, 1424, 428 + f) : at (78, 262, 1764, 428 + f);
    l.inspector = at (78, 262, 330, 428 + f);
    l.mixer = at (78, 262, 1764, 428 + f);
    l.timelineVisible = edit;
    l.mixerVisible = ! edit;

    l.hintStrip = at (78, 690 + f, 1764, 40);
    l.hintTextInset = juce::roundToInt (300.0f * s.sx);
    l.addButton = at (90, 694 + f, 170, 32);
    l.play = at (93, 745 + f, 44, 44);
    l.stop = at (148, 745 + f, 44, 44);
    l.loop = at (203, 745 + f, 44, 44);
    l.transportReadout = at (268, 745 + f, 300, 44);
    l.tempoBox = at (578, 749 + f, 132, 36);
    l.signatureBox = at (718, 749 + f, 88, 36);
    l.seek = at (840, 752 + f, 420, 30);
    l.masterMeter = at (1290, 752 + f, 180, 30);
    l.speakerLabel = at (1490, 752 + f, 110, 30);
    l.speakerSlider = at (1618, 754 + f, 136, 26);

    // This must follow the same condition as the extra height above, or the button and the
    // timeline would disagree about the fold.
    const bool folded = in.folded && ! shelf;
    l.foldButton = folded ? at (58, 962, 260, 36) : at (1712, 830, 150, 43);
    l.foldText = folded ? "SHOW CLIP PANEL" : "HIDE PANEL";
    const float tabX[] = { 58, 178, 348, 490 }, tabW[] = { 112, 162, 134, 132 };
    for (size_t i = 0; i < l.tabs.size(); ++i)
        l.tabs[i] = at (tabX[i], 830, tabW[i], 43);
    l.reviewShelf = at (58, 868, 1804, 128);
    l.lowerPanel = at (58, 885, 1804, 115);
    l.processShelf = at (421, 884, 1441, 108);
    l.clipGain = at (421, 958, 128, 22);
    l.panelLabelRise = juce::roundToInt (26.0f * s.sy);
    l.panelLabelHeight = juce::roundToInt (20.0f * s.sy);
    l.trackPan = at (630, 958, 128, 22);
    l.fadeInBox = at (1243, 923, 146, 50);
    l.fadeOutBox = at (1464, 923, 146, 50);
    // The pitch and time controls reuse the clip controls' space: pitch starts at 421, 958, just
    // like clipGain. The visibility flags below allow only one of the two sets at a time.
    l.pitch = at (421, 958, 150, 22);
    l.fine = at (600, 958, 150, 22);
    l.length = at (777, 958, 240, 22);
    l.sourceTempo = at (1048, 911, 104, 38);
    l.fit = at (1156, 911, 64, 38);
    l.follow = at (1046, 954, 174, 30);
    l.preview = at (1240, 915, 112, 42);
    l.ab = at (1360, 915, 150, 42);
    l.bypass = at (1518, 915, 112, 42);
    l.revert = at (1636, 919, 70, 34);
    l.apply = at (1712, 911, 150, 50);
    const auto ruleY = 851.0f * s.sy - (float) s.offset;
    // The ends come from rectangles already placed, so the gaps of 38 and 12 are pixels and do not
    // scale, unlike the rule's y.
    l.lowerRule = { (float) l.tabs[3].getRight() + 38.0f, ruleY, (float) l.foldButton.getX() - 12.0f, ruleY };

    l.tabsVisible = ! shelf && ! folded;
    l.clipControlsVisible = ! shelf && ! folded && in.tab == LowerTab::clip;
    l.pitchTimeVisible = ! shelf && ! folded && in.tab == LowerTab::pitchTime;
    l.processShelfVisible = ! shelf && ! folded && in.tab == LowerTab::process;
    l.lowerPanelPainted = ! shelf && ! folded;

    l.bottomBar = at (58, 1015, 1804, 60);
    l.selectionText = at (72, 1023, 420, 46);
    l.messageCentred = at (500, 1023, 818, 46);
    l.messageBesideCard = at (1122, 1023, 196, 46);
    l.renderScope = at (1326, 1023, 136, 46);
    l.renderCard = at (470, 1021, 640, 50);
    l.renderNew = at (1470, 1023, 170, 46);
    l.exportButton = at (1652, 1023, 210, 46);
    return l;
}

juce::Rectangle<int> sourcePanelBounds (int width, int height, float sx, int timelineFrameTop)
{
    // At a scale of 1 the panel is 1120 pixels wide, unless that would leave less than 24 pixels
    // on either side.
    const int w = std::min (width - 48, juce::roundToInt (1000.0f * sx + 120.0f));
    const int h = std::clamp (height - 24, 470, 560);
    // With a frame top of 250 and a height of 1080, h is 560 and the centre is min (530, 788), so
    // the panel starts at 250. At a height of 600 the second term wins with 308, and the panel
    // spans 28 to 588, leaving 12 pixels below.
    const int centreY = std::min (timelineFrameTop + h / 2, height - 12 - h / 2);
    return { (width - w) / 2, centreY - h / 2, w, h };
}

juce::Rectangle<int> userPlacedPanelBounds (juce::Rectangle<int> bounds, int width, int height)
{
    return bounds.constrainedWithin (juce::Rectangle<int> (width, height).reduced (4));
}

bool messageShown (const juce::String& text, bool problem, double stampedAtMs, double nowMs, bool unsavedChanges)
{
    // The age test is strict: a message stamped exactly 5000 ms ago has run out.
    if (problem || unsavedChanges || nowMs - stampedAtMs < 5000.0)
        return true;
    // Confirmations are recognised by their opening words, so rewording such a message where it is
    // written means changing it here too. Other information messages stay regardless of age.
    return ! (text.startsWith ("Project saved") || text.startsWith ("Project opened") || text.startsWith ("Exported"));
}
} // namespace marrowick::lab
