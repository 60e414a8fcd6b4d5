/*
 * Answers the channel view's questions straight from the project and a few sizes, keeping no
 * state. The channel box functions share one order, tracks first and the master last, with item
 * ids starting at 1, so a change to that order in one of them must be made in all. The layout
 * function cuts a header, three body columns and a centred browser out of the view's size.
 */
#include "lab/channel/ChannelSettingsRules.h"

#include "lab/TimelineTexts.h"
#include "model/ProjectQueries.h"

namespace marrowick::lab::settings
{
juce::String shownChannel (const Project& project, const juce::String& wanted)
{
    if (wanted == masterChannelId || findTrack (project, wanted) != nullptr)
        return wanted;
    return project.tracks.empty() ? masterChannelId : project.tracks.front().trackId;
}

juce::String steppedChannel (const Project& project, const juce::String& current, int delta)
{
    juce::StringArray order;
    for (const auto& t : project.tracks)
        order.add (t.trackId);
    order.add (masterChannelId);
    const int count = order.size();
    // An unknown id gives -1 from indexOf, which becomes 0, so a step of +1 then lands on the
    // second entry.
    const int at = std::max (0, order.indexOf (current));
    // C++ keeps the sign of a negative remainder, hence the added count. With three tracks,
    // stepping -1 from the first gives -1, then 3, the master.
    return order[((at + delta) % count + count) % count];
}

juce::StringArray channelBoxTexts (const Project& project)
{
    juce::StringArray texts;
    for (const auto& t : project.tracks)
        texts.add (timeline::channelName (project, t.trackId, true));
    texts.add (masterChannelId);
    return texts;
}

int channelBoxItem (const Project& project, const juce::String& channelId)
{
    const int index = trackIndex (project, channelId);
    return index >= 0 ? index + 1 : (int) project.tracks.size() + 1;
}

juce::String channelOfBoxItem (const Project& project, int itemId)
{
    // Must come before the lookup below, where item 0 would wrap to a huge unsigned index.
    if (itemId <= 0)
        return {};
    if (itemId > (int) project.tracks.size())
        return masterChannelId;
    return project.tracks[(size_t) itemId - 1].trackId;
}

bool canAddInsert (const Project& project, const juce::String& channelId)
{
    const auto* chain = insertChain (project, channelId);
    return chain == nullptr || (int) chain->size() < maxInsertChainLength;
}

juce::String windowTitle (const Project& project, const juce::String& channelId)
{
    return timeline::channelName (project, channelId, true) + "  -  Channel Settings";
}

juce::Rectangle<int> firstWindowBounds (juce::Rectangle<int> workspace, juce::Rectangle<int> display, juce::Rectangle<int> usable)
{
    const int w = std::max (0, std::min (display.getWidth() - 40, 1320));
    const int h = std::max (0, std::min (display.getHeight() - 60, 820));
    // Constraining comes last, because centring on a workspace near a display edge can push the
    // window outside. A 1280 × 800 display gives 1240 × 740.
    return juce::Rectangle<int> (w, h).withCentre (workspace.getCentre()).constrainedWithin (usable);
}

Layout layout (int width, int height, bool master, int insertRows, int effectTypes)
{
    Layout l;
    l.header = { 14, 4, std::max (width - 28, 0), 54 };
    const int mid = l.header.getCentreY();
    l.dot = { 14, mid - 13, 26, 26 };
    l.previous = { 50, mid - 17, 42, 34 };
    l.next = { 98, mid - 17, 42, 34 };
    const int rest = std::max (0, l.header.getRight() - 150);
    l.box = { 150, mid - 18, std::min (rest / 2, 320), 36 };

    const int bodyY = 68, bodyH = std::max (height - 78, 0);
    const int inner = std::max (width - 24, 0);
    // A sixth of the inner width, held to 170 to 220 and never wider than the view allows. At
    // width 1320 this is 216, so the middle column starts at 238 and is 924 wide beside a right
    // column of 136.
    const int g = std::min (inner, juce::jlimit (170, 220, inner / 6));
    l.left = { 12, bodyY, g, bodyH };
    const int rightW = std::min (std::max (0, width - 12 - (g + 22)), 136);
    l.right = { width - 12 - rightW, bodyY, rightW, bodyH };
    l.middle = { g + 22, bodyY, std::max (0, l.right.getX() - 10 - (g + 22)), bodyH };

    auto column = l.left.withTrimmedLeft (10).withTrimmedRight (10).withTrimmedTop (8);
    l.insertsTitle = column.removeFromTop (34);
    l.plus = { l.insertsTitle.getRight() - 30, l.insertsTitle.getCentreY() - 14, 30, 28 };
    column.removeFromTop (6);
    // Rows repeat every 44 px without a gap after the last, as in inserts::listHeight, so three
    // rows take 126. removeFromTop stops at the column's end, so a long list can squeeze the add
    // button to nothing.
    l.list = column.removeFromTop (std::max (1, insertRows) * 44 - 6);
    column.removeFromTop (10);
    l.addEffect = column.removeFromTop (36);

    auto out = l.right;
    out.removeFromTop (60);
    // A track needs 98 of its 104 px: 24 for the gain, 8 of space, 44 for the knob and 22 for its
    // text.
    auto bottom = out.removeFromBottom (master ? 40 : 104);
    const int c = l.right.getX() + 10 + (l.right.getWidth() - 20) / 2;
    const int faderH = out.getHeight() - std::min (out.getHeight(), 8);
    l.fader = { c + 2, out.getY(), 36, faderH };
    l.meter = { c - 30, out.getY() + 10, 18, std::max (0, faderH - 20) };
    l.gainText = bottom.removeFromTop (24);
    if (! master)
    {
        bottom.removeFromTop (8);
        const auto slot = bottom.removeFromTop (44);
        l.panKnob = juce::Rectangle<int> (40, 40).withCentre ({ c, slot.getCentreY() });
        l.panText = bottom.removeFromTop (22);
    }

    l.browser = juce::Rectangle<int> (std::max (0, std::min (width - 40, 640)), std::max (0, std::min (height - 24, effectTypes * 64 + 148)))
                    .withCentre ({ width / 2, height / 2 });
    return l;
}
} // namespace marrowick::lab::settings
