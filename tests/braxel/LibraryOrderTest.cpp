/*
 * Checks the name comparison behind the library's ordering, the three sort modes, and the class
 * and sort menus. The menus are tested in both directions: entries are built with ids, and an id
 * is turned back into a choice, so both sides must use the same numbering.
 */
#include "braxel/workbench/LibraryOrder.h"

#include "WorkbenchFixtures.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
SoundItem titled (const juce::String& title, const juce::String& sampleClass = {}, const juce::String& createdAt = {}, double duration = 1.0)
{
    // The title doubles as the id.
    SoundItem s;
    s.artifactId = title;
    s.title = title;
    s.sampleClass = sampleClass;
    s.createdAt = createdAt;
    s.duration = duration;
    return s;
}
} // namespace

TEST (LibraryOrder, NaturalOrderIgnoresCaseAndReadsNumbers)
{
    struct Case
    {
        const char *a, *b;
        int order;
    };
    // Digit runs compare by value, so 9 comes before 10, 08 beats 7, and 007 equals 7. A text that
    // ends first sorts first.
    const Case cases[] {
        { "Take 9", "take 10", -1 }, { "take 10", "Take 9", 1 }, { "Take 2", "take 2", 0 },
        { "a", "B", -1 },            { "b", "A", 1 },            { "x007", "x7", 0 },
        { "x08", "x7", 1 },          { "take", "take 1", -1 },   { "12 bar", "9 bar", 1 },
        { "99999999999999999999 a", "99999999999999999999 b", -1 }, // longer than any integer type
        { "a1b2", "a1b10", -1 },     { "", "", 0 },              { "", "a", -1 },
    };
    for (const auto& c : cases)
    {
        const auto order = compareNatural (c.a, c.b);
        // The comparison promises a sign, not a size, so the result is reduced to -1, 0 or 1.
        EXPECT_EQ ((order > 0) - (order < 0), c.order) << c.a << " / " << c.b;
    }
}

TEST (LibraryOrder, SortModesKeepEqualKeysInOrder)
{
    std::vector<SoundItem> sounds {
        titled ("Take 10", {}, "2026-01-02T00:00:00Z", 2.0), titled ("take 9", {}, "2026-01-03T00:00:00Z", 1.0),
        titled ("Alpha", {}, "2026-01-01T00:00:00Z", 2.0),   titled ("alpha", {}, "2026-01-03T00:00:00Z", 0.5),
    };
    auto byName = sounds;
    sortLibrary (byName, LibrarySortMode::name);
    // "Alpha" and "alpha" compare equal and stay in input order, which takes a stable sort.
    EXPECT_EQ (qvtest::titlesOf (byName).joinIntoString ("|"), "Alpha|alpha|take 9|Take 10");

    auto byDuration = sounds;
    sortLibrary (byDuration, LibrarySortMode::duration);
    // Shortest first: 0.5, 1.0, then the two 2.0 s sounds in input order.
    EXPECT_EQ (qvtest::titlesOf (byDuration).joinIntoString ("|"), "alpha|take 9|Take 10|Alpha");

    auto byRecent = sounds;
    sortLibrary (byRecent, LibrarySortMode::recent);
    // Newest first; the two sounds of 3 January tie, and "take 9" was listed earlier.
    EXPECT_EQ (qvtest::titlesOf (byRecent).joinIntoString ("|"), "take 9|alpha|Take 10|Alpha");
}

TEST (LibraryOrder, ClassFilterMenu)
{
    const std::vector<SoundItem> items { titled ("a", "kick"), titled ("b", "Ambience"), titled ("c", ""),
                                         titled ("d", "kick"), titled ("e", "Kick"), titled ("f", "bass") };
    const auto classes = libraryClasses (items);
    // The empty class is left out and the repeated "kick" appears once, but "Kick" counts as a
    // class of its own.
    EXPECT_EQ (classes.joinIntoString ("|"), "Ambience|bass|kick|Kick");

    const auto menu = classFilterMenu (classes, "kick");
    juce::StringArray lines;
    for (const auto& e : menu)
        lines.add (juce::String (e.id) + " " + e.text + (e.ticked ? " *" : ""));
    // Id 1 stands for all classes, and class ids start at 10 plus the position in the list.
    EXPECT_EQ (lines.joinIntoString ("|"), "1 All classes|10 Ambience|11 bass|12 kick *|13 Kick");
    EXPECT_TRUE (classFilterMenu (classes, {})[0].ticked);

    // An empty string is a real choice, no class filter, and differs from having no value.
    EXPECT_EQ (classFilterChoice (1, classes), juce::String());
    EXPECT_EQ (classFilterChoice (13, classes), juce::String ("Kick"));
    // 0 is what a JUCE menu returns when dismissed, 2 and 9 lie in the unused gap, and 14 is one
    // past the last class.
    for (int nothing : { 0, 2, 9, 14 })
        EXPECT_FALSE (classFilterChoice (nothing, classes).has_value()) << nothing;
}

TEST (LibraryOrder, SortMenu)
{
    const auto menu = sortMenu (LibrarySortMode::name);
    ASSERT_EQ (menu.size(), 3u);
    EXPECT_EQ (menu[1].text, "Name");
    EXPECT_TRUE (menu[1].ticked);
    EXPECT_FALSE (menu[0].ticked || menu[2].ticked);
    EXPECT_EQ (sortMenuChoice (3), LibrarySortMode::duration);
    EXPECT_FALSE (sortMenuChoice (0).has_value());
    // Id 1 maps back to the recent mode, whose button label is in capitals.
    EXPECT_EQ (sortButtonText (*sortMenuChoice (1)), "RECENT");
}
