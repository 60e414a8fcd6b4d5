/*
 * Checks how the library list is filtered, paged and labelled, which sounds fill the result tiles,
 * how a dragged row is named and which caption the tiles show. The functions get items, view and
 * time as arguments, so the outcomes do not depend on the real clock. Paging has an order: the
 * page is clamped to the item count first, and rows, range text and item index are worked out from
 * that clamped page.
 */
#include "braxel/workbench/LibraryListing.h"
#include "braxel/workbench/TileCaption.h"

#include "WorkbenchFixtures.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
// A fixed moment in milliseconds; creation times are counted back from it, so the age filter gives
// the same answer on any day.
const juce::int64 now = juce::Time::fromISO8601 ("2026-12-31T12:00:00Z").toMilliseconds();

SoundItem item (const juce::String& id, const juce::String& title, const juce::String& sampleClass, const juce::String& createdAt)
{
    auto s = qvtest::sound (id);
    s.title = title;
    s.sampleClass = sampleClass;
    s.createdAt = createdAt;
    return s;
}

juce::String daysAgo (int days)
{
    // Passing true keeps the dashes and colons in the text.
    return (juce::Time (now) - juce::RelativeTime::days (days)).toISO8601 (true);
}
} // namespace

TEST (LibraryListing, FiltersBySearchClassAndAge)
{
    // Ages of 29 and 31 days sit on either side of the recent limit. Items 4 and 5 have no
    // readable creation time: the recent filter leaves them out, the other filters keep them.
    const std::vector<SoundItem> items {
        item ("1", "Big kick drum", "drum", daysAgo (1)),  item ("2", "thud", "kick", daysAgo (29)),
        item ("3", "rain", "ambience", daysAgo (31)),       item ("4", "old kick", "drum", "not a time"),
        item ("5", "KICKER", "drum", ""),
    };
    struct Case
    {
        LibraryFilter filter;
        const char* kept;
    };
    // Search is trimmed, ignores case and looks at title and class, so "thud" is found through its
    // class. In recent order the later text comes first: "not a time" starts with a letter, which
    // sorts above digits, and the empty text goes last. Where several filters are set, an item
    // must pass all of them.
    const Case cases[] {
        { { "  Kick  ", {}, false, LibrarySortMode::recent }, "old kick|Big kick drum|thud|KICKER" }, // creation texts compare as text
        { { {}, "drum", false, LibrarySortMode::name }, "Big kick drum|KICKER|old kick" },
        { { {}, {}, true, LibrarySortMode::recent }, "Big kick drum|thud" },
        { { "kick", "drum", true, LibrarySortMode::recent }, "Big kick drum" },
        { { "Ambience", {}, false, LibrarySortMode::recent }, "rain" },  // the class is searched too
        { { "nothing", {}, false, LibrarySortMode::recent }, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (qvtest::titlesOf (filterLibrary (items, c.filter, now)).joinIntoString ("|"), c.kept) << c.filter.search << "/" << c.filter.soundClass;
}

TEST (LibraryListing, PagesRowsAndHeaderTexts)
{
    struct Case
    {
        int count, page;
        int clamped, rows;
        const char *countText, *range;
    };
    // With 18 per page, 37 sounds make pages 0 to 2, and the last holds 37 - 36 = 1 row. Exactly
    // 18 sounds fill one page, so page 1 falls back to 0. Negative pages also become 0, and an
    // empty list reads "0-0".
    const Case cases[] {
        { 37, 2, 2, 1, "37 SOUNDS   /   18 PER PAGE", "37-37 OF 37" },
        { 37, 5, 2, 1, "37 SOUNDS   /   18 PER PAGE", "37-37 OF 37" },
        { 37, 0, 0, 18, "37 SOUNDS   /   18 PER PAGE", "1-18 OF 37" },
        { 0, 3, 0, 0, "0 SOUNDS   /   18 PER PAGE", "0-0 OF 0" },
        { 1, 0, 0, 1, "1 SOUND   /   18 PER PAGE", "1-1 OF 1" },
        { 18, 1, 0, 18, "18 SOUNDS   /   18 PER PAGE", "1-18 OF 18" },
        { 19, -1, 0, 18, "19 SOUNDS   /   18 PER PAGE", "1-18 OF 19" },
    };
    for (const auto& c : cases)
    {
        const auto page = clampLibraryPage (c.page, c.count);
        EXPECT_EQ (page, c.clamped) << c.count << "@" << c.page;
        EXPECT_EQ (libraryRowsOnPage (c.count, page), c.rows) << c.count << "@" << c.page;
        EXPECT_EQ (libraryCountText (c.count), c.countText);
        EXPECT_EQ (libraryRangeText (c.count, page), c.range) << c.count << "@" << c.page;
    }
    // Row 0 of page 2 is item 2 x 18 + 0 = 36, the last of 37. Row 1 would be 37, past the end,
    // and gives -1.
    EXPECT_EQ (libraryItemIndex (0, 2, 37), 36);
    EXPECT_EQ (libraryItemIndex (1, 2, 37), -1);

    EXPECT_EQ (libraryTitle ({}), "ALL SOUNDS");
    EXPECT_EQ (libraryTitle ({ {}, "loop_tonal", false, {} }), "LOOP_TONAL");
    // The recent filter takes the title even when a class is set.
    EXPECT_EQ (libraryTitle ({ {}, "loop_tonal", true, {} }), "RECENT");
}

TEST (LibraryListing, LengthTextAndColour)
{
    auto s = qvtest::sound ("a");
    s.duration = 4.0;
    s.channels = 1;
    // Seconds are padded to two digits before the point, and a mono sound gets no channel note.
    EXPECT_EQ (soundLengthText (s), "04.00 s");
    s.duration = 123.456;
    s.channels = 2;
    // The two escaped bytes are a middle dot in UTF-8; the CharPointer_UTF8 wrapper makes JUCE
    // read them as one character.
    EXPECT_EQ (soundLengthText (s), juce::String (juce::CharPointer_UTF8 ("123.46 s \xc2\xb7 STEREO")));

    // h = c + 31 h over the code points: "a" is 97 (index 1), "ab" is 97 x 31 + 98 = 3105 (index 1).
    EXPECT_EQ (soundColourIndex ("a"), 1);
    EXPECT_EQ (soundColourIndex ("ab"), 1);
    EXPECT_EQ (soundColourIndex ("c"), 3);
    EXPECT_EQ (soundColourIndex (""), 0);
    // A long id wraps without overflow trouble and stays the same for the same id.
    const juce::String longId = juce::String::repeatedString ("f", 64);
    EXPECT_EQ (soundColourIndex (longId), soundColourIndex (juce::String (longId)));
}

TEST (LibraryListing, ResultTilesShowResultsNewestLibraryOrNothing)
{
    auto view = qvtest::readyView();
    for (int i = 0; i < 6; ++i)
        view.libraryItems.push_back (item (juce::String (i), "l" + juce::String (i), {}, "2026-01-0" + juce::String (i + 1)));
    // The six sounds are dated 1 to 6 January in list order, so the four newest run backwards from
    // l5 to l2.
    EXPECT_EQ (qvtest::titlesOf (tileSounds (view)).joinIntoString ("|"), "l5|l4|l3|l2");

    // During a job without results the tiles stay empty, so older library sounds are not mistaken
    // for its output.
    view.jobActive = true;
    EXPECT_TRUE (tileSounds (view).empty());

    for (int i = 0; i < 5; ++i)
        view.braxelResults.push_back (item ("r" + juce::String (i), "r" + juce::String (i), {}, {}));
    // Results replace the library even while the job runs. They keep their given order, and the
    // fifth does not fit the four tiles.
    EXPECT_EQ (qvtest::titlesOf (tileSounds (view)).joinIntoString ("|"), "r0|r1|r2|r3");

    // After a restart the selected sound is listed ahead of its job's recovered results as well:
    // it takes one tile, at its place in the job.
    view.braxelResults.clear();
    view.braxelResults.push_back (item ("r1", "r1", {}, {}));
    for (int i = 0; i < 3; ++i)
        view.braxelResults.push_back (item ("r" + juce::String (i), "r" + juce::String (i), {}, {}));
    // The input is r1, r0, r1, r2. Dropping the later copy instead would put r1 first and break
    // the job's order.
    EXPECT_EQ (qvtest::titlesOf (tileSounds (view)).joinIntoString ("|"), "r0|r1|r2");
}

TEST (LibraryListing, ListDragNamesTheFirstSelectedRowOfThePage)
{
    std::vector<SoundItem> filtered;
    for (int i = 0; i < 20; ++i)
        filtered.push_back (item ("s" + juce::String (i), {}, {}, {}));
    juce::SparseSet<int> rows;
    EXPECT_EQ (listDragDescription (filtered, 0, rows), "");
    // JUCE ranges exclude their end, so these select rows 1 and 4. On page 1 the first of them is
    // item 18 + 1 = 19.
    rows.addRange ({ 1, 2 });
    rows.addRange ({ 4, 5 });
    EXPECT_EQ (listDragDescription (filtered, 1, rows), "mw-artifact:" + filtered[19].artifactId);
    juce::SparseSet<int> beyond;
    // Row 2 of page 1 would be item 20 of a list that ends at 19, so there is nothing to drag.
    beyond.addRange ({ 2, 3 });
    EXPECT_EQ (listDragDescription (filtered, 1, beyond), "");

    EXPECT_EQ (draggedSoundId ("mw-artifact:abc"), "abc");
    // Another prefix marks a different kind of drag, and its id must not be taken for a library
    // sound.
    EXPECT_EQ (draggedSoundId ("lab-clip:abc"), "");
}

TEST (LibraryListing, TileCaptionTakesTheFirstThatApplies)
{
    auto view = qvtest::readyView();
    view.jobSurface = "braxel";
    // The results notice is the caption's; the error text belongs to the status line.
    view.resultsNotice = "Some earlier sounds could not be retrieved. Check your Library.";
    view.userMessage = "Generation failed.";
    StatusNotices notices;
    // The times are plain numbers compared with the last argument; at exactly 1000 the message is
    // already over.
    notices.messageDeadline = 1000;
    const auto mode = WorkbenchMode::braxel;
    EXPECT_EQ (tileCaption (view, notices, mode, false, {}, 500), "Some earlier sounds could not be retrieved. Check your Library.");
    EXPECT_EQ (tileCaption (view, notices, mode, false, {}, 1000), "");                 // the message's time is over
    EXPECT_EQ (tileCaption (view, notices, WorkbenchMode::play, false, {}, 500), "");   // another surface's message
    EXPECT_EQ (tileCaption (view, notices, WorkbenchMode::library, true, {}, 500), "");
    // The notice still has time left at 500, so a playback failure takes precedence over it.
    EXPECT_EQ (tileCaption (view, notices, mode, true, {}, 500), "Could not play this recording.");

    auto missing = qvtest::sound ("m", false);
    view.libraryItems = { missing };
    view.selectFailureId = missing.artifactId;
    view.selectFailureMessage = "The engine no longer has that sound.";
    // Without a recorded failure for this mode, a missing selected sound gets the general text.
    // Once mode and deadline are set, the specific message replaces it until 700.
    EXPECT_EQ (tileCaption (view, notices, mode, false, missing.artifactId, 500), "Selected sound unavailable.");
    notices.failedSelectionMode = mode;
    notices.failedSelectionDeadline = 700;
    EXPECT_EQ (tileCaption (view, notices, mode, false, missing.artifactId, 500), "The engine no longer has that sound.");
    view.resultsRecoveryPending = true;
    // At 800 the failed selection has run out but the notice's deadline of 1000 has not; with
    // recovery pending, the caption is empty all the same.
    EXPECT_EQ (tileCaption (view, notices, mode, false, {}, 800), "");
}
