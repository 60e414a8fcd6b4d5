// The Channel Settings view's and the Channel Inspector's rules without a window: the channel
// order and its fallbacks, the channel box, the add limit, the window's title and first bounds,
// and both layouts.

#include "lab/channel/ChannelSettingsRules.h"
#include "lab/channel/InspectorRules.h"
#include "model/InsertEdits.h"
#include "model/ProjectOperations.h"

#include <gtest/gtest.h>

using namespace marrowick;
using namespace marrowick::lab;

namespace
{
// The array order fixes the positions the tests rely on: index 0 is Kick, 1 is Snare and 2 is Pad.
// The ids come from the project afterwards, so no test depends on what an id looks like.
Project threeTracks()
{
    Project p;
    for (const char* name : { "Kick", "Snare", "Pad" })
        addTrack (p, name);
    return p;
}

// Adds to whatever the chain already holds, so calls accumulate: 7 and then 1 on the same channel
// make eight. ASSERT_TRUE needs a function that returns void, and a failure leaves only this
// helper, so the calling test carries on with a shorter chain.
void fillInserts (Project& p, const juce::String& channel, int count)
{
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE (addInsert (p, channel, "delay", -1, nullptr).wasOk()) << i;
}
} // namespace

TEST (ChannelSettingsRules, SteppingWrapsOverTheTracksAndMaster)
{
    const auto p = threeTracks();
    const auto t = [&] (int i) { return p.tracks[(size_t) i].trackId; };
    // The order is the three tracks and then MASTER, four places in a ring. From index 1 a step of
    // 4 gives 5, which wraps to 1 again, and a step of -9 gives -8, which wraps to 0. C++'s %
    // keeps the sign of the dividend, so a plain remainder would not take -1 to MASTER. An unknown
    // or empty id counts as the first track: "gone" plus 1 is the second track, and an empty id
    // minus 1 is MASTER.
    struct
    {
        juce::String from;
        int delta;
        juce::String to;
    } cases[] = {
        { t (0), 1, t (1) }, { t (2), 1, "MASTER" }, { "MASTER", 1, t (0) }, { t (0), -1, "MASTER" },
        { "MASTER", -1, t (2) }, { "gone", 1, t (1) }, { {}, -1, "MASTER" }, { t (1), 4, t (1) }, { t (1), -9, t (0) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (settings::steppedChannel (p, c.from, c.delta), c.to) << c.from << " " << c.delta;

    // Without tracks the ring has one place, so a step in either direction stays on the master.
    const Project empty;
    EXPECT_EQ (settings::steppedChannel (empty, "MASTER", 1), "MASTER");
    EXPECT_EQ (settings::steppedChannel (empty, "MASTER", -1), "MASTER");
}

TEST (ChannelSettingsRules, AChannelThatIsGoneFallsBackToTheFirstTrackOrMaster)
{
    const auto p = threeTracks();
    // An id that still exists comes back unchanged; the fallback must not move the view off a
    // valid channel.
    EXPECT_EQ (settings::shownChannel (p, p.tracks[2].trackId), p.tracks[2].trackId);
    EXPECT_EQ (settings::shownChannel (p, "MASTER"), "MASTER");
    // A stale id and an empty one end at the same place, the first track. MASTER is the fallback
    // only when there is no track to show.
    EXPECT_EQ (settings::shownChannel (p, "deleted"), p.tracks[0].trackId);
    EXPECT_EQ (settings::shownChannel (p, {}), p.tracks[0].trackId);
    EXPECT_EQ (settings::shownChannel (Project(), "deleted"), "MASTER");
}

TEST (ChannelSettingsRules, TheChannelBoxListsTracksThenMasterAndMapsItsItems)
{
    auto p = threeTracks();
    const auto texts = settings::channelBoxTexts (p);
    ASSERT_EQ (texts.size(), 4);
    // The two escaped bytes are the UTF-8 form of the middle dot, so the text has to go through
    // fromUTF8 rather than the plain string constructor. The space after them also ends the hex
    // escape, which would otherwise swallow a following hex digit. The track number is one-based
    // and padded to two digits, and the name is upper-cased.
    EXPECT_EQ (texts[0], juce::String::fromUTF8 ("TRACK 01 \xc2\xb7 KICK"));
    EXPECT_EQ (texts[2], juce::String::fromUTF8 ("TRACK 03 \xc2\xb7 PAD"));
    EXPECT_EQ (texts[3], "MASTER");
    // Item numbers start at 1, because a JUCE combo box uses 0 for no selection. The second track
    // is therefore item 2, and the master is the track count plus one, here 4.
    EXPECT_EQ (settings::channelBoxItem (p, p.tracks[1].trackId), 2);
    EXPECT_EQ (settings::channelBoxItem (p, "MASTER"), 4);
    // Zero and negative items name no channel and give an empty string, so a cleared box is not
    // mistaken for the first track.
    EXPECT_EQ (settings::channelOfBoxItem (p, 0), juce::String());
    EXPECT_EQ (settings::channelOfBoxItem (p, -3), juce::String());
    EXPECT_EQ (settings::channelOfBoxItem (p, 1), p.tracks[0].trackId);
    EXPECT_EQ (settings::channelOfBoxItem (p, 4), "MASTER");
    // A number past the end does not fail: 9 in a box of four items answers with the last one, the
    // master.
    EXPECT_EQ (settings::channelOfBoxItem (p, 9), "MASTER");
    EXPECT_EQ (settings::channelBoxTexts (Project()), juce::StringArray ("MASTER"));
}

TEST (ChannelSettingsRules, SevenInsertsStillAddAndEightDoNot)
{
    auto p = threeTracks();
    const auto kick = p.tracks[0].trackId;
    // The limit is eight per chain. Seven leaves room for one more, and the single insert added
    // next closes the channel.
    fillInserts (p, kick, 7);
    EXPECT_TRUE (settings::canAddInsert (p, kick));
    fillInserts (p, kick, 1);
    EXPECT_FALSE (settings::canAddInsert (p, kick));
    fillInserts (p, "MASTER", 8);
    EXPECT_FALSE (settings::canAddInsert (p, "MASTER"));
    // The count belongs to one channel: two full chains elsewhere do not stop an untouched track.
    EXPECT_TRUE (settings::canAddInsert (p, p.tracks[1].trackId));
    // The rule answers only whether a chain is full. An id without a chain holds nothing, so it is
    // not refused here, and a caller can't use this as a check that the channel exists.
    EXPECT_TRUE (settings::canAddInsert (p, "no chain"));
}

TEST (ChannelSettingsRules, TheWindowIsTitledByItsChannelAndOpensCentredOnTheDisplay)
{
    const auto p = threeTracks();
    // The title is the channel box's text, then a hyphen with two spaces on each side, so both
    // name a channel alike.
    EXPECT_EQ (settings::windowTitle (p, p.tracks[1].trackId), juce::String::fromUTF8 ("TRACK 02 \xc2\xb7 SNARE  -  Channel Settings"));
    EXPECT_EQ (settings::windowTitle (p, "MASTER"), "MASTER  -  Channel Settings");

    // The usable area is the display less a 40 px strip at the bottom.
    const juce::Rectangle<int> display (0, 0, 1920, 1080), usable (0, 0, 1920, 1040);
    // The window is centred on the workspace given first: its centre is (820, 550), and half of
    // 1320 by 820 taken off leaves (160, 140).
    EXPECT_EQ (settings::firstWindowBounds ({ 100, 100, 1440, 900 }, display, usable), juce::Rectangle<int> (160, 140, 1320, 820));
    // A small display shrinks it; a workspace near the edge keeps it inside the usable area.
    EXPECT_EQ (settings::firstWindowBounds ({ 0, 0, 1280, 720 }, { 0, 0, 1280, 720 }, { 0, 0, 1280, 700 }).getWidth(), 1240);
    EXPECT_EQ (settings::firstWindowBounds ({ 0, 0, 1280, 720 }, { 0, 0, 1280, 720 }, { 0, 0, 1280, 700 }).getHeight(), 660);
    // Centred on (1900, 1050) the window would start at (1240, 640) and run past the right and
    // bottom edges. It is moved back until it touches both, keeping its size where that fits.
    const auto nearEdge = settings::firstWindowBounds ({ 1700, 900, 400, 300 }, display, usable);
    EXPECT_TRUE (usable.contains (nearEdge)) << nearEdge.toString();
    EXPECT_EQ (nearEdge.getRight(), 1920);
    EXPECT_EQ (nearEdge.getBottom(), 1040);
}

TEST (ChannelSettingsRules, TheLayoutPlacesHeaderColumnsAndOutput)
{
    const auto l = settings::layout (1320, 820, false, 3, 6);
    EXPECT_EQ (l.header, juce::Rectangle<int> (14, 4, 1292, 54));
    EXPECT_EQ (l.previous, juce::Rectangle<int> (50, 14, 42, 34));
    EXPECT_EQ (l.next, juce::Rectangle<int> (98, 14, 42, 34));
    EXPECT_EQ (l.box, juce::Rectangle<int> (150, 13, 320, 36));
    EXPECT_EQ (l.left, juce::Rectangle<int> (12, 68, 216, 742));  // (1320 - 24) / 6
    // Both side columns keep 12 px to the window's edge. The right one starts at 1172, and the
    // middle column fills what is left with a 10 px gap on each side, from 238 to 1162.
    EXPECT_EQ (l.right, juce::Rectangle<int> (1320 - 12 - 136, 68, 136, 742));
    EXPECT_EQ (l.middle.getX(), 216 + 22);
    EXPECT_EQ (l.middle.getRight(), l.right.getX() - 10);
    EXPECT_EQ (l.plus, juce::Rectangle<int> (12 + 216 - 10 - 30, 76 + 3, 30, 28));
    // A row takes 38 px plus a 6 px gap, with no gap after the last one: three rows are 3 * 44 - 6
    // = 126 px. The add button follows 10 px below, so it moves down as inserts are added.
    EXPECT_EQ (l.list, juce::Rectangle<int> (22, 76 + 34 + 6, 196, 3 * 44 - 6));
    EXPECT_EQ (l.addEffect.getY(), l.list.getBottom() + 10);
    EXPECT_EQ (l.addEffect.getHeight(), 36);
    // The output column of a 136 px column: the middle at x + 68, the fader right of it and the
    // meter left of it, 20 px shorter so that it lines up with the fader's track.
    const int c = l.right.getX() + 68;
    EXPECT_EQ (l.fader.getX(), c + 2);
    EXPECT_EQ (l.meter.getX(), c - 30);
    EXPECT_EQ (l.meter.getY(), l.fader.getY() + 10);
    EXPECT_EQ (l.meter.getHeight(), l.fader.getHeight() - 20);
    EXPECT_EQ (l.fader.getY(), 68 + 60);
    EXPECT_EQ (l.gainText.getY(), l.right.getBottom() - 104);
    EXPECT_EQ (l.panKnob.getCentreX(), c);
    EXPECT_EQ (l.panKnob.getWidth(), 40);
    // The browser is centred in the view: (1320 - 640) / 2 = 340 across. Its height grows by 64 px
    // for each of the six passed as the last argument.
    EXPECT_EQ (l.browser, juce::Rectangle<int> (340, (820 - (6 * 64 + 148)) / 2, 640, 6 * 64 + 148));

    // The master has no pan rows and a 40 px bottom; the width is clamped to the 170 px minimum
    // and an empty list keeps one row.
    const auto m = settings::layout (940, 600, true, 0, 6);
    // A sixth of the width would be (940 - 24) / 6, about 152 px, which is below the minimum.
    EXPECT_EQ (m.left.getWidth(), 170);
    EXPECT_TRUE (m.panKnob.isEmpty());
    EXPECT_EQ (m.gainText.getY(), m.right.getBottom() - 40);
    EXPECT_EQ (m.list.getHeight(), 38);
    // Nothing goes negative in a tiny view.
    const auto tiny = settings::layout (10, 10, false, 8, 6);
    for (const auto& r : { tiny.header, tiny.left, tiny.middle, tiny.right, tiny.fader, tiny.meter, tiny.browser })
        EXPECT_GE (r.getWidth() * r.getHeight(), 0) << r.toString();
}

TEST (InspectorRules, TheContentLaysOutItsOpenSectionsAndAnswersItsHeight)
{
    using inspector::Sections;
    // With the second argument false nothing is placed, but the content still reports a height of
    // 120.
    EXPECT_EQ (inspector::layoutContent (293, false, {}, 3).height, 120);
    EXPECT_FALSE (inspector::layoutContent (293, false, {}, 3).placed);

    const auto open = inspector::layoutContent (293, true, {}, 0);  // EQ and inserts open, pan folded
    EXPECT_EQ (open.settings, juce::Rectangle<int> (253, 23, 30, 26));
    // The width is 293 less 12 px on each side. Downwards the plot ends at 298, the button follows
    // 8 px later and ends at 336, and the inserts header comes 12 px below that, at 348.
    EXPECT_EQ (open.eqPlot, juce::Rectangle<int> (12, 194, 269, 104));
    EXPECT_EQ (open.openSettings, juce::Rectangle<int> (12, 306, 269, 30));
    EXPECT_EQ (open.insertsHeader.getY(), 348);
    EXPECT_EQ (open.list, juce::Rectangle<int> (12, 384, 269, 38)) << "no inserts still keep one row";
    EXPECT_EQ (open.addEffect.getY(), 424);
    EXPECT_EQ (open.panHeader.getY(), 424 + 44);
    EXPECT_TRUE (open.panKnob.isEmpty());
    EXPECT_EQ (open.height, 424 + 44 + 46);

    Sections folded;
    folded.eqOpen = false;
    folded.insertsOpen = false;
    folded.panOpen = true;
    // Folded sections give up their space: the inserts header moves up to 194, where the plot
    // began, and the pan header follows 36 px later. The five inserts add no height while their
    // list is folded.
    const auto f = inspector::layoutContent (293, true, folded, 5);
    EXPECT_TRUE (f.eqPlot.isEmpty());
    EXPECT_TRUE (f.list.isEmpty());
    EXPECT_EQ (f.insertsHeader.getY(), 194);
    EXPECT_EQ (f.panHeader.getY(), 230);
    EXPECT_EQ (f.panKnob, juce::Rectangle<int> (12, 268, 40, 40));
    EXPECT_EQ (f.height, 330);

    const auto five = inspector::layoutContent (293, true, {}, 5);
    EXPECT_EQ (five.list.getHeight(), 5 * 44 - 6);
    // The point is left of the 12 px inset of the content, so a header also answers to a click in
    // the margin.
    EXPECT_EQ (inspector::sectionAt (five, { 5, five.insertsHeader.getY() + 3 }), inspector::Section::inserts);
    EXPECT_EQ (inspector::sectionAt (five, { 5, 160 }), inspector::Section::eq);
    // A JUCE rectangle's bottom edge is exclusive, so one pixel less is the last row that still
    // belongs to the header.
    EXPECT_EQ (inspector::sectionAt (five, { 5, five.panHeader.getBottom() - 1 }), inspector::Section::pan);
    // A point above the first section's header belongs to no section, and the answer is an empty
    // optional instead of a default section.
    EXPECT_FALSE (inspector::sectionAt (five, { 5, 100 }).has_value());
}

TEST (InspectorRules, SectionNotesAndTheHeaderLine)
{
    auto p = threeTracks();
    auto& kick = p.tracks[0];
    EXPECT_EQ (inspector::sectionNote (p, kick, inspector::Section::eq), "OFF");
    EXPECT_EQ (inspector::sectionNote (p, kick, inspector::Section::inserts), "EMPTY");
    EXPECT_EQ (inspector::sectionNote (p, kick, inspector::Section::pan), "EMPTY");
    EXPECT_EQ (inspector::headerSubline (p, kick), juce::String::fromUTF8 ("TRACK 01 \xc2\xb7 EMPTY"));
    // One insert takes the singular. The next call adds two to it, which gives the plural with 3.
    fillInserts (p, kick.trackId, 1);
    EXPECT_EQ (inspector::sectionNote (p, p.tracks[0], inspector::Section::inserts), "1 INSERT");
    fillInserts (p, kick.trackId, 2);
    EXPECT_EQ (inspector::sectionNote (p, p.tracks[0], inspector::Section::inserts), "3 INSERTS");
    p.tracks[0].channelEq.on = true;
    EXPECT_EQ (inspector::sectionNote (p, p.tracks[0], inspector::Section::eq), "ON");

    // Short made-up hashes are enough here: they only link a clip to the asset whose channel count
    // decides between mono and stereo.
    Asset mono, stereo;
    mono.sha256 = "m";
    mono.channels = 1;
    stereo.sha256 = "s";
    stereo.channels = 2;
    p.assets = { mono, stereo };
    Clip clip;
    clip.assetSha256 = "m";
    p.tracks[1].clips.push_back (clip);
    EXPECT_EQ (inspector::headerSubline (p, p.tracks[1]), juce::String::fromUTF8 ("TRACK 02 \xc2\xb7 MONO"));
    clip.assetSha256 = "s";
    // push_back stored a copy, so changing the hash did not alter the first clip. The track now
    // holds one mono and one stereo clip, and a single stereo clip is enough to make the note
    // STEREO.
    p.tracks[1].clips.push_back (clip);
    EXPECT_EQ (inspector::sectionNote (p, p.tracks[1], inspector::Section::pan), "STEREO");
}
