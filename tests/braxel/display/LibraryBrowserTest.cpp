/*
 * Drives a LibraryBrowser directly, without a window or real mouse input, and checks its answers
 * to drags, paging and row keys. Browser opens up the drag-out hook so a test can call it with
 * just a description. The paging test is one sequence: each step relies on the items, filter and
 * page left by the one before.
 */
#include "braxel/LibraryBrowser.h"

#include "braxel/workbench/LibraryListing.h"
#include "visual/display/ShellDisplay.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
// Reaches the container's answer to a drag that leaves the program's windows.
struct Browser : LibraryBrowser
{
    bool dropsFiles (const juce::String& description, juce::StringArray& files, bool& canMove)
    {
        // The source component is null and the position zero, so the answer can rest only on the
        // description and the browser's own state.
        juce::DragAndDropTarget::SourceDetails details (description, nullptr, {});
        return shouldDropFilesWhenDraggedExternally (details, files, canMove);
    }
};

SoundItem sound (const juce::String& id, const juce::String& title)
{
    SoundItem s;
    // Cutting to 64 gives one- and two-digit ids the same length: "24" repeated 64 times is 128
    // characters, of which half are kept.
    s.artifactId = juce::String::repeatedString (id, 64).substring (0, 64);
    s.title = title;
    s.createdAt = "2026-12-01T00:00:00Z";
    return s;
}
} // namespace

TEST (LibraryBrowser, ADragOutCarriesOnlyAStagedCopy)
{
    qvtest::useShellDisplay();
    Browser browser;
    juce::StringArray files;
    // Starts as true so that the later EXPECT_FALSE proves the browser cleared it.
    bool canMove = true;
    EXPECT_FALSE (browser.dropsFiles ("mw-artifact:x", files, canMove)); // no workspace answer installed

    juce::StringArray asked;
    DragOutResult answer;
    // Captures answer by reference, so the changes made to it further down alter the next reply.
    browser.onDragOut = [&] (const juce::String& d) {
        asked.add (d);
        return answer;
    };
    // Not on disk: the workspace's rule offers no file, so the drag carries nothing.
    EXPECT_FALSE (browser.dropsFiles ("mw-artifact:x", files, canMove));
    EXPECT_TRUE (files.isEmpty());

    answer.dropsFile = true;
    answer.file = juce::File ("/tmp/Drag Out/Kick.wav");
    EXPECT_TRUE (browser.dropsFiles ("mw-artifact:y", files, canMove));
    EXPECT_EQ (files, juce::StringArray ("/tmp/Drag Out/Kick.wav"));
    EXPECT_FALSE (canMove);
    EXPECT_EQ (asked, juce::StringArray ("mw-artifact:x", "mw-artifact:y"));
}

TEST (LibraryBrowser, RowsPagesAndSelection)
{
    qvtest::useShellDisplay();
    Browser browser;
    browser.setSize (1440, 900);
    std::vector<SoundItem> items;
    for (int i = 0; i < 37; ++i)
        items.push_back (sound (juce::String::toHexString (i), "take " + juce::String (i)));
    browser.setItems (items, 0);
    browser.setFilter ({ {}, {}, false, LibrarySortMode::name });
    // Names sort by number, not letter by letter; otherwise "take 9" would come last.
    EXPECT_EQ (browser.filtered().front().title, "take 0");
    EXPECT_EQ (browser.filtered().back().title, "take 36");

    browser.setPage (5);
    // Page 5 is pulled back to the last one: 37 items fall into pages of 18, 18 and 1. Row 0 here
    // is therefore item 36 of the filtered list.
    EXPECT_EQ (browser.page(), 2);
    EXPECT_EQ (browser.getNumRows(), 1);

    juce::StringArray selected;
    browser.onSoundSelected = [&] (const juce::String& id) { selected.add (id); };
    browser.returnKeyPressed (0);
    browser.returnKeyPressed (1); // beyond the list: nothing
    EXPECT_EQ (selected, juce::StringArray (browser.filtered()[36].artifactId));

    juce::SparseSet<int> rows;
    rows.addRange ({ 0, 1 });
    EXPECT_EQ (browser.getDragSourceDescription (rows).toString(), soundDragDescription (browser.filtered()[36].artifactId));

    // Fewer items than the page needs: back to the last page that exists.
    items.resize (20);
    browser.setItems (items, 0);
    EXPECT_EQ (browser.page(), 1);
    items.clear();
    browser.setItems (items, 0);
    EXPECT_EQ (browser.page(), 0);
    EXPECT_EQ (browser.getNumRows(), 0);
    for (auto* tile : browser.tiles)
        EXPECT_FALSE (tile->isVisible());
}
