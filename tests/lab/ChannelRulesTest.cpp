// The channel views' rules without a window: the insert list's hits and moves, the insert menu,
// the EQ editor's mapping, fields and layout, the process shelf's layout and the clip panel texts.

#include "lab/channel/ClipPanelTexts.h"
#include "lab/channel/EqEditorRules.h"
#include "lab/channel/InsertListRules.h"
#include "lab/channel/InsertMenu.h"
#include "lab/channel/ProcessShelfLayout.h"
#include "model/EffectCatalogue.h"
#include "model/InsertEdits.h"
#include "model/ProjectOperations.h"
#include "model/ProjectQueries.h"

#include <gtest/gtest.h>

using namespace marrowick;
using namespace marrowick::lab;

namespace
{
// Two tracks, the first with three inserts, the last of an unknown type.
Project projectWithInserts()
{
    // Gives each test its own project, with an active, a bypassed and an unknown insert in that
    // order, which later checks address by index.
    Project p;
    // The id is kept rather than the returned track, since adding the next track may move the
    // first.
    const auto kick = addTrack (p, "Kick").trackId;
    addTrack (p, "Pad");
    // Position -1 appends, so the chain keeps the order of this list.
    for (const char* type : { "delay", "reverb", "chorus" })
        EXPECT_TRUE (addInsert (p, kick, type, -1, nullptr).wasOk());
    // The kind is overwritten once the insert is in the chain, which leaves a type the catalogue
    // has no entry for. Rows and menus must still cope with it.
    p.tracks[0].inserts[2].kind = "future-thing";
    p.tracks[0].inserts[1].bypass = true;
    return p;
}

// The middle dot is given as UTF-8 bytes and wrapped, because a juce::String made from a plain
// char pointer expects ASCII.
const juce::String dot { juce::CharPointer_UTF8 (" \xc2\xb7 ") };
} // namespace

// An unknown track and a master without effects both give no rows, so callers need no separate
// check for a channel that has gone.
TEST (InsertListRules, RowsFollowTheChainAndNameUnknownTypesByTheirId)
{
    const auto p = projectWithInserts();
    const auto rows = inserts::insertRows (p, p.tracks[0].trackId);
    ASSERT_EQ (rows.size(), 3u);
    EXPECT_EQ (rows[0].name, findEffectType ("delay")->name);
    EXPECT_TRUE (rows[1].bypassed);
    EXPECT_EQ (rows[2].name, "future-thing");
    EXPECT_EQ (rows[2].insertId, p.tracks[0].inserts[2].instanceId);
    EXPECT_TRUE (inserts::insertRows (p, "gone").empty());
    EXPECT_TRUE (inserts::insertRows (p, masterChannelId).empty());

    EXPECT_EQ (inserts::emptyText (masterChannelId), "NO MASTER EFFECTS YET");
    EXPECT_EQ (inserts::emptyText (p.tracks[1].trackId), "NO EFFECTS YET");
    EXPECT_EQ (inserts::rowNumber (0), "01");
    EXPECT_EQ (inserts::rowNumber (7), "08");
    // Rows are 38 px high and start 44 px apart, so n rows take 44n - 6: eight give 352 - 6 = 346.
    // An empty list keeps the height of one row.
    EXPECT_EQ (inserts::listHeight (0), 38);
    EXPECT_EQ (inserts::listHeight (1), 38);
    EXPECT_EQ (inserts::listHeight (8), 346);
}

// With a width of 200, x 166 and beyond is bypass, 141 to 165 is remove, and 140 is the row
// itself. The left edge belongs to the row and the right edge, x = 200, does not. Vertically a row
// covers 38 of its 44 px: y 81 still hits the second, y 83 falls in the gap after it.
TEST (InsertListRules, PressesHitRowsAndTheirButtonsWithBypassWinningTheOverlap)
{
    using inserts::Part;
    const float W = 200.0f;
    struct
    {
        float x, y;
        int row;
        Part part;
    } cases[] = {
        { 20, 10, 0, Part::row },          { 20, 44 + 37, 1, Part::row },   { 20, 44 + 39, -1, Part::none },  // the 6 px gap
        { W - 10, 20, 0, Part::bypass },   { W - 34, 50, 1, Part::bypass }, { W - 35, 50, 1, Part::remove },
        { W - 59, 100, 2, Part::remove },  { W - 60, 100, 2, Part::row },   { W - 29.5f, 20, 0, Part::bypass },
        { -1, 10, -1, Part::none },        { W, 10, -1, Part::none },       { 20, 3 * 44, -1, Part::none },
    };
    for (const auto& c : cases)
    {
        const auto press = inserts::pressAt (c.x, c.y, W, 3);
        EXPECT_EQ (press.row, c.row) << c.x << "," << c.y;
        EXPECT_EQ (press.part, c.part) << c.x << "," << c.y;
    }
    EXPECT_EQ (inserts::pressAt (20, 10, W, 0).row, -1) << "an empty list ignores presses";
}

// Three rows have four gaps, gap 0 above the first and gap 3 below the last. Taking a row out
// shifts those after it up by one, so a move downwards lands at gap - 1: the first row released at
// y 142 is in gap 3 and ends at index 2. The gaps on either side of the pressed row mean no move.
TEST (InsertListRules, TheMoveTableOfThreeRows)
{
    struct
    {
        int pressed;
        float releaseY;
        std::optional<int> moved;
    } cases[] = {
        { 0, 3 * 44.0f + 10, 2 },   // first to the gap below the last
        { 0, -30, std::nullopt },   // first to the gap above it: stays
        { 0, 44.0f + 10, std::nullopt }, // first to the gap below itself: stays
        { 2, -5, 0 },               // third to the top
        { 2, 44.0f + 10, 1 },       // third above the second
        { 1, 500, 2 },              // past the end clamps to the last gap
    };
    for (const auto& c : cases)
        EXPECT_EQ (inserts::moveTarget (c.pressed, inserts::dropGap (c.releaseY, 3)), c.moved) << c.pressed << " to " << c.releaseY;
    // The line lies in the middle of the 6 px gap, 3 px above the row that follows: 44 - 3 = 41
    // for gap 1. The outer gaps use the same distance, which puts the first line at -3, above the
    // list.
    EXPECT_FLOAT_EQ (inserts::dropLineY (0, 3), -3.0f);
    EXPECT_FLOAT_EQ (inserts::dropLineY (1, 3), 41.0f);
    EXPECT_FLOAT_EQ (inserts::dropLineY (3, 3), 2 * 44.0f + 38.0f + 3.0f);
}

// Entries are addressed by their place in the list: 1 opens the editor, 2 switches bypass, 4 and 5
// move up and down. These places are not the result numbers the menu answers with, where moving up
// is 3 and moving down 4.
TEST (InsertMenu, ItemsFollowThePlaceAndStateOfTheInsert)
{
    const auto p = projectWithInserts();
    const auto& chain = p.tracks[0].inserts;
    const auto first = insertMenu (p, chain[0].instanceId);
    ASSERT_EQ (first.size(), 8u);
    EXPECT_TRUE (first[0].isHeader());
    EXPECT_EQ (first[0].text, findEffectType ("delay")->name.toUpperCase());
    EXPECT_EQ (first[2].text, "Bypass");
    EXPECT_FALSE (first[4].enabled) << "Move up on the first";
    EXPECT_TRUE (first[5].enabled);
    // The wording follows the present state: the second insert is bypassed, so the entry offers to
    // turn it on.
    EXPECT_EQ (insertMenu (p, chain[1].instanceId)[2].text, "Turn on");
    const auto last = insertMenu (p, chain[2].instanceId);
    // The heading falls back to a general word for an unknown type, unlike the insert list, which
    // shows the type's id.
    EXPECT_EQ (last[0].text, "EFFECT");
    EXPECT_TRUE (last[4].enabled);
    EXPECT_FALSE (last[5].enabled) << "Move down on the last";
    EXPECT_TRUE (insertMenu (p, "gone").empty());
    EXPECT_TRUE (first[1].enabled);
    EXPECT_FALSE (insertMenu (p, chain[0].instanceId, false)[1].enabled) << "no editor to open yet";
}

// The menu answers later than it opens, so the handler is given only the id and must look up place
// and bypass state in the project at that moment.
TEST (InsertMenu, TheAnswerActsOnTheInsertAsItIsWhenItArrives)
{
    auto p = projectWithInserts();
    const auto id = p.tracks[0].inserts[1].instanceId;
    std::vector<std::pair<juce::String, int>> moves;
    std::vector<std::pair<juce::String, bool>> bypasses;
    juce::StringArray edits, removals;
    // These actions only note their calls and leave the project alone, so its state changes just
    // where the test itself edits it.
    InsertMenuActions a;
    a.edit = [&] (const juce::String& i) { edits.add (i); };
    a.setBypassed = [&] (const juce::String& i, bool b) { bypasses.emplace_back (i, b); };
    a.move = [&] (const juce::String& i, int index) { moves.emplace_back (i, index); };
    a.remove = [&] (const juce::String& i) { removals.add (i); };

    // The menu opened with the insert second; before the answer another edit moved it to the top.
    ASSERT_TRUE (moveInsert (p, id, 0).wasOk());
    // The insert is now at index 0, so moving down asks for index 1. Counting from its place when
    // the menu opened would have asked for 2.
    handleInsertMenuResult (4, p, id, true, a);  // Move down
    ASSERT_EQ (moves.size(), 1u);
    EXPECT_EQ (moves[0].second, 1) << "from where it is now, not from where it was";
    // Already at the top, so there is no index to move to and the action must not be called.
    handleInsertMenuResult (3, p, id, true, a);  // Move up: it is first now
    EXPECT_EQ (moves.size(), 1u);

    handleInsertMenuResult (2, p, id, true, a);
    ASSERT_EQ (bypasses.size(), 1u);
    EXPECT_FALSE (bypasses[0].second) << "Turn on was offered";
    handleInsertMenuResult (1, p, id, true, a);
    handleInsertMenuResult (5, p, id, true, a);
    EXPECT_EQ (edits, juce::StringArray (id));
    EXPECT_EQ (removals, juce::StringArray (id));

    // Gone meanwhile, or dismissed: nothing.
    ASSERT_TRUE (removeInsert (p, id).wasOk());
    // All the answers are tried, including 0, which means dismissed.
    for (int chosen : { 0, 1, 2, 3, 4, 5 })
        handleInsertMenuResult (chosen, p, id, true, a);
    // The four calls are those made before the removal: one edit, one removal, one bypass and one
    // move.
    EXPECT_EQ (edits.size() + removals.size() + (int) bypasses.size() + (int) moves.size(), 4);
}

// The distance must be below 16 px: 15.9 hits and 16.0 misses, sideways as well as downwards.
TEST (EqEditorRules, BandAtPicksTheNearestWithinSixteenPixelsAndTiesGoLow)
{
    const auto geometry = eq::GraphGeometry::of ({ 0, 0, 600, 240 });
    ChannelEq e;
    // Bands 2 and 3 at the same gain, 10 px apart.
    e.bands[1].frequencyHz = 1000.0;
    // The graph's frequency axis is logarithmic and spans a factor of 1000 over its width, so 10
    // px is a factor of 1000 to the power 10 / width. The margins leave 544 px here, which puts
    // this band near 1135 Hz.
    e.bands[2].frequencyHz = 1000.0 * std::pow (1000.0, 10.0 / geometry.width);
    const auto p1 = geometry.pointOf (e.bands[1]), p2 = geometry.pointOf (e.bands[2]);
    ASSERT_NEAR (p2.x - p1.x, 10.0f, 1e-3f);
    // The point is 5 px from both bands, so only the rule for ties decides, and the lower index
    // wins.
    EXPECT_EQ (eq::bandAt (e, geometry, { (p1.x + p2.x) / 2.0f, p1.y }), 1);
    EXPECT_EQ (eq::bandAt (e, geometry, { p2.x + 1.0f, p1.y }), 2);
    EXPECT_EQ (eq::bandAt (e, geometry, { p1.x - 15.9f, p1.y }), 1);
    EXPECT_EQ (eq::bandAt (e, geometry, { p1.x - 16.0f, p1.y }), -1);
    EXPECT_EQ (eq::bandAt (e, geometry, { p1.x, p1.y + 16.0f }), -1);
}

// The plot leaves margins inside its area: 40 px left, 16 right, 14 above and 26 below. A drag
// outside the plot is held at its edges, which stand for 20 Hz, 20 kHz and 18 dB up or down.
TEST (EqEditorRules, GraphDragsMapToFrequencyAndGainAndAnEmptyAreaPlacesNothing)
{
    const auto geometry = eq::GraphGeometry::of ({ 14, 60, 656, 240 });
    EXPECT_FLOAT_EQ (geometry.left, 54.0f);
    EXPECT_FLOAT_EQ (geometry.width, 600.0f);
    EXPECT_FLOAT_EQ (geometry.top, 74.0f);
    EXPECT_FLOAT_EQ (geometry.height, 200.0f);
    EqBand b;
    const auto left = geometry.dragged (b, { 0.0f, 0.0f });
    ASSERT_TRUE (left.has_value());
    EXPECT_DOUBLE_EQ (left->frequencyHz, 20.0);
    EXPECT_DOUBLE_EQ (left->gainDb, 18.0);
    // x 354 is the middle of the plot, 54 + 300, so the frequency is the geometric mean of 20 and
    // 20000, about 632 Hz. y is 50 px below the centre line at 174, half of the 100 px that stand
    // for 18 dB, hence -9.
    const auto mid = geometry.dragged (b, { 354.0f, 174.0f + 50.0f });
    EXPECT_NEAR (mid->frequencyHz, 20.0 * std::sqrt (1000.0), 1e-9);
    EXPECT_DOUBLE_EQ (mid->gainDb, -9.0);
    // One pixel is 0.18 dB, which is rounded to the nearest 0.1 and gives -0.2.
    EXPECT_NEAR (geometry.dragged (b, { 9999.0f, 174.0f + 1.0f })->gainDb, -0.2, 1e-12);
    EXPECT_DOUBLE_EQ (geometry.dragged (b, { 9999.0f, 0.0f })->frequencyHz, 20000.0);

    // The second and third areas are used up exactly by the margins, 56 - 56 and 40 - 40. Without
    // a plot there is no scale to divide by, so no band comes back.
    for (const auto area : { juce::Rectangle<float> (0, 0, 0, 0), juce::Rectangle<float> (0, 0, 56, 300), juce::Rectangle<float> (0, 0, 600, 40) })
        EXPECT_FALSE (eq::GraphGeometry::of (area).dragged (b, { 10.0f, 10.0f }).has_value()) << area.toString();
}

TEST (EqEditorRules, FieldsFormatDragAndParse)
{
    using eq::Field;
    // Below 1000 the value is shown in whole Hz, and the choice is made before rounding: 999.6
    // becomes "1000" and not "1.00k". From 10 kHz on one decimal is enough.
    const std::pair<double, const char*> frequencies[] = { { 80, "80" }, { 999.6, "1000" }, { 2500, "2.50k" }, { 10000, "10.0k" }, { 400, "400" } };
    for (const auto& [v, text] : frequencies)
        EXPECT_EQ (eq::formatField (Field::frequency, v), text);
    EXPECT_EQ (eq::formatField (Field::gain, 3.0), "+3.0");
    EXPECT_EQ (eq::formatField (Field::gain, 0.0), "0.0");
    EXPECT_EQ (eq::formatField (Field::gain, -6.5), "-6.5");
    EXPECT_EQ (eq::formatField (Field::q, 0.707), "0.71");

    // The third argument is the drag in pixels and the last slows it down. Frequency doubles every
    // 60 px, or every 400 when slowed; gain moves 0.1 dB a pixel, or 0.02; Q doubles every 80 px.
    // Long drags stop at the limits: 600 px from 15000 Hz would be ten doublings and gives 20000.
    EXPECT_DOUBLE_EQ (eq::dragField (Field::frequency, 1000, 60, false), 2000.0);
    EXPECT_DOUBLE_EQ (eq::dragField (Field::frequency, 1000, 400, true), 2000.0);
    EXPECT_DOUBLE_EQ (eq::dragField (Field::frequency, 15000, 600, false), 20000.0);
    EXPECT_DOUBLE_EQ (eq::dragField (Field::gain, 0, 25, false), 2.5);
    EXPECT_DOUBLE_EQ (eq::dragField (Field::gain, 0, 25, true), 0.5);
    EXPECT_DOUBLE_EQ (eq::dragField (Field::gain, 0, -900, false), -24.0);
    EXPECT_DOUBLE_EQ (eq::dragField (Field::q, 1, 80, false), 2.0);
    EXPECT_DOUBLE_EQ (eq::dragField (Field::q, 1, -8000, false), 0.1);

    // No value means the text is refused, which differs from a number out of range, which is moved
    // to the nearest limit: 5 Hz becomes 20 and a Q of 40 becomes 18. Zero is refused for
    // frequency and Q but is an ordinary gain, so the parser has to tell "0" from text without a
    // number. Typed gain may reach 20 dB, beyond the 18 that a drag in the graph allows.
    struct
    {
        Field field;
        const char* typed;
        std::optional<double> value;
    } typed[] = {
        { Field::frequency, "2.5k", 2500.0 }, { Field::frequency, " 2.5K ", 2500.0 }, { Field::frequency, "440", 440.0 },
        { Field::frequency, "0", std::nullopt }, { Field::frequency, "-5", std::nullopt }, { Field::frequency, "abc", std::nullopt },
        { Field::frequency, "5", 20.0 }, { Field::frequency, "90k", 20000.0 },
        { Field::gain, "+3", 3.0 }, { Field::gain, "-30", -24.0 }, { Field::gain, "0", 0.0 }, { Field::gain, "db", std::nullopt },
        { Field::gain, "20", 20.0 },
        { Field::q, "q 2", 2.0 }, { Field::q, "Q0.5", 0.5 }, { Field::q, "0", std::nullopt }, { Field::q, "q", std::nullopt },
        { Field::q, "40", 18.0 },
    };
    for (const auto& c : typed)
        EXPECT_EQ (eq::parseField (c.field, c.typed), c.value) << c.typed;
}

TEST (EqEditorRules, WheelStepsResetAndNames)
{
    // The wheel multiplies instead of adding, so equal turns up and down cancel: 1.25 one way, 1 /
    // 1.25 = 0.8 the other. The result stays within 0.1 to 18.
    EXPECT_DOUBLE_EQ (eq::wheelQ (1.0, 0.25f), 1.25);
    EXPECT_DOUBLE_EQ (eq::wheelQ (1.0, -0.25f), 0.8);
    EXPECT_DOUBLE_EQ (eq::wheelQ (17.0, 1.0f), 18.0);
    EXPECT_DOUBLE_EQ (eq::wheelQ (0.11, -1.0f), 0.1);
    // Halves go away from zero on both sides, so raising and lowering a value round alike.
    EXPECT_DOUBLE_EQ (eq::roundToStep (0.25, 0.1), 0.3);
    EXPECT_DOUBLE_EQ (eq::roundToStep (-0.25, 0.1), -0.3);

    ChannelEq edited;
    edited.on = false;
    for (auto& b : edited.bands)
        b = { 123.0, 5.0, 3.0 };
    // Reset replaces the bands only; whether the EQ is on is left as it was.
    const auto reset = eq::withDefaultBands (edited);
    EXPECT_FALSE (reset.on);
    EXPECT_TRUE (reset.isDefault());
    EXPECT_EQ (eq::bandName (0), "B1" + dot + "LOW");
    EXPECT_EQ (eq::bandName (2), "B3" + dot + "HIGH-MID");
    // The outer two bands are shelves and the inner ones bells, while names count from 1 for an
    // index from 0.
    EXPECT_EQ (eq::bandKind (0), "SHELF");
    EXPECT_EQ (eq::bandKind (1), "BELL");
    EXPECT_EQ (eq::bandKind (3), "SHELF");
}

TEST (EqEditorRules, LayoutOfTheEditor)
{
    const auto l = eq::layoutEditor (700, 400);
    EXPECT_EQ (l.header, juce::Rectangle<float> (14, 10, 672, 40));
    EXPECT_EQ (l.resetButton, juce::Rectangle<int> (602, 15, 84, 30));
    EXPECT_EQ (l.eqButton, juce::Rectangle<int> (498, 15, 96, 30));
    EXPECT_EQ (l.graph, juce::Rectangle<float> (14, 60, 672, 228));  // 400 - 20 - 40 - 10 - 92 - 10
    EXPECT_EQ (l.cards[0], juce::Rectangle<float> (14, 298, 160.5f, 92));
    EXPECT_EQ (l.cards[3].getX(), 14 + 3 * 170.5f);
    EXPECT_EQ (l.fields[0][0], juce::Rectangle<int> (22, 330, 44, 28));
    EXPECT_EQ (l.fields[0][1].getX(), 72);

    // Too narrow for the buttons: each keeps its width, centred on what is left.
    const auto narrow = eq::layoutEditor (80, 60);
    EXPECT_EQ (narrow.resetButton.getWidth(), 84);
    EXPECT_EQ (narrow.resetButton.getCentreX(), 40);
    // The fixed parts need 172 px of height, more than the 60 given, so the graph must come out
    // empty and not with a negative size. The plot geometry has to accept such an area too.
    EXPECT_TRUE (narrow.graph.isEmpty());
    EXPECT_TRUE (eq::GraphGeometry::of (eq::layoutEditor (0, 0).graph).isEmpty());
}

TEST (ProcessShelfLayout, CardsButtonsAndHits)
{
    // Cards are 156 px wide with 8 between them, so they start every 164 px and the EQ card
    // follows the two inserts at 328. The buttons are laid out from the right: 1400 - 190 = 1210,
    // then 8 px and the add button.
    const auto tall = shelf::layoutShelf (1400, 108, true, 2);
    EXPECT_EQ (tall.settingsButton, juce::Rectangle<int> (1210, 2, 190, 34));
    EXPECT_EQ (tall.addButton, juce::Rectangle<int> (1052, 2, 150, 34));
    ASSERT_EQ (tall.cards.size(), 2u);
    EXPECT_EQ (tall.cards[1], juce::Rectangle<float> (164, 40, 156, 60));
    EXPECT_EQ (tall.eqCard, juce::Rectangle<float> (328, 40, 120, 60));

    const auto low = shelf::layoutShelf (900, 80, true, 0);
    EXPECT_EQ (low.addButton.getHeight(), 28);
    EXPECT_EQ (low.eqCard, juce::Rectangle<float> (0, 34, 120, 44)) << "no inserts: only the EQ card, at x 0";
    // Card height follows the shelf but is kept between 40 and 60: a shelf of 50 leaves less than
    // 40, one of 400 far more than 60.
    EXPECT_EQ (shelf::layoutShelf (900, 50, true, 0).eqCard.getHeight(), 40.0f);
    EXPECT_EQ (shelf::layoutShelf (900, 400, true, 0).eqCard.getHeight(), 60.0f);
    // With the flag off the count of inserts is ignored, and no cards are laid out for the three.
    EXPECT_TRUE (shelf::layoutShelf (900, 108, false, 3).cards.empty());

    // A hit gives the card's index, or one of two special values for the EQ card and for no card,
    // so callers must test for those before using it as an index.
    EXPECT_EQ (shelf::hitCard (tall, { 170, 50 }), 1);
    EXPECT_EQ (shelf::hitCard (tall, { 160, 50 }), shelf::noCard);  // between cards
    EXPECT_EQ (shelf::hitCard (tall, { 330, 50 }), shelf::eqCard);
    EXPECT_EQ (shelf::hitCard (tall, { 10, 10 }), shelf::noCard);
    // The remove area takes only the right end of a card: on the first, 156 px wide, x 150 is
    // inside and x 120 is not.
    EXPECT_TRUE (shelf::removeArea (tall.cards[0]).contains (juce::Point<float> (150, 45)));
    EXPECT_FALSE (shelf::removeArea (tall.cards[0]).contains (juce::Point<float> (120, 45)));
}

TEST (ProcessShelfLayout, HeaderAndCardTexts)
{
    auto p = projectWithInserts();
    EXPECT_EQ (shelf::headerText (p, p.tracks[0].trackId), "TRACK 01" + dot + "KICK" + dot + "3 INSERTS" + dot + "SIGNAL FLOWS LEFT TO RIGHT");
    EXPECT_EQ (shelf::headerText (p, p.tracks[1].trackId), "TRACK 02" + dot + "PAD" + dot + "NO INSERTS" + dot + "SIGNAL FLOWS LEFT TO RIGHT");
    // One insert is the only count written in the singular, and none is written as a word.
    ASSERT_TRUE (addInsert (p, p.tracks[1].trackId, "delay", -1, nullptr).wasOk());
    EXPECT_TRUE (shelf::headerText (p, p.tracks[1].trackId).contains (dot + "1 INSERT" + dot));
    EXPECT_EQ (shelf::headerText (p, "gone"), "");
    // The position counts from 1 on the card although the index starts at 0; a bypassed card shows
    // its state in place of the number.
    EXPECT_EQ (shelf::cardStatus (0, false), "1" + dot + "ON");
    EXPECT_EQ (shelf::cardStatus (4, true), "BYPASSED");
}

// The arguments of pitchText are semitones and cents, and the sign must survive when the semitones
// are 0: -25 cents reads -0.25. A pan of 0.004 rounds to 0 percent and so counts as centre.
TEST (ClipPanelTexts, ColumnValues)
{
    EXPECT_EQ (pitchText (2, 50), "+2.50 st");
    EXPECT_EQ (pitchText (-3, 0), "-3 st");
    EXPECT_EQ (pitchText (0, 0), "0 st");
    EXPECT_EQ (pitchText (0, -25), "-0.25 st");
    EXPECT_EQ (clipPanText (0.004), "C");
    EXPECT_EQ (clipPanText (-0.25), "L25");
    EXPECT_EQ (clipPanText (1.0), "R100");
    EXPECT_EQ (clipGainText (0.0), "+0.0 dB");
    EXPECT_EQ (clipGainText (-6.54), "-6.5 dB");
    EXPECT_EQ (lengthRatioText (1.0, false), "100%");
    EXPECT_EQ (lengthRatioText (1.504, true), "150%  FOLLOW");
    // The source rate is named only when it is known and differs from the project's; 0 stands for
    // unknown and gives no text.
    EXPECT_EQ (sourceRateText (48000, 44100), dot + "48.0 kHz SOURCE");
    EXPECT_EQ (sourceRateText (44100, 44100), "");
    EXPECT_EQ (sourceRateText (0, 44100), "");
}

TEST (ClipPanelTexts, TheSelectedClipOrNone)
{
    Project p;
    auto& track = addTrack (p, "Kick");
    track.pan = -0.25;
    Asset asset;
    asset.sha256 = juce::String::repeatedString ("a", 64);
    asset.sampleRate = 48000;
    asset.channels = 2;
    asset.frames = 48000;
    p.assets.push_back (asset);
    Clip clip;
    clip.clipId = "c1";
    // The clip names its sound by hash, and the channel count and source rate in the texts are
    // found through the asset with that hash.
    clip.assetSha256 = asset.sha256;
    clip.timelineDurationFrames = 44100;
    clip.gainDb = -3.0;
    p.tracks[0].clips.push_back (clip);

    // With no clip the values are dashes and dimmed, and the state is empty, so nothing on the
    // panel looks editable.
    const auto none = clipPanelTexts (p, nullptr, nullptr);
    EXPECT_EQ (none.heading, "NO CLIP SELECTED");
    EXPECT_EQ (none.secondLine, "Select a clip to edit it");
    EXPECT_EQ (none.gain, "--");
    EXPECT_TRUE (none.gainDimmed && none.panDimmed);
    EXPECT_EQ (none.state, "");

    const auto shown = clipPanelTexts (p, &p.tracks[0].clips[0], &p.tracks[0]);
    EXPECT_EQ (shown.heading, "KICK");
    // The length is the clip's 44100 timeline frames at the project's rate, one second, and not
    // taken from the asset.
    EXPECT_EQ (shown.secondLine, "0:01.000" + dot + "STEREO" + dot + "48.0 kHz SOURCE");
    EXPECT_EQ (shown.gain, "-3.0 dB");
    // Gain belongs to the clip but pan is the track's: -0.25 set on the track reads L25.
    EXPECT_EQ (shown.pan, "L25");
    EXPECT_EQ (shown.pitch, "0 st");
    EXPECT_EQ (shown.time, "100%");
    EXPECT_FALSE (shown.gainDimmed || shown.panDimmed || shown.pitchDimmed || shown.timeDimmed);
    EXPECT_EQ (shown.state, "EDIT IN PITCH / TIME");

    // At 44100 Hz the asset's 48000 frames would last about 1.088 seconds, yet the text stays at
    // one second. The rate now equals the project's, so its part of the line goes away.
    p.assets[0].channels = 1;
    p.assets[0].sampleRate = 44100;
    EXPECT_EQ (clipPanelTexts (p, &p.tracks[0].clips[0], &p.tracks[0]).secondLine, "0:01.000" + dot + "MONO");
}
