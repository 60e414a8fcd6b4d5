/*
 * Orders the Library list and builds the menus that choose its class filter and sort mode. Sorting
 * uses one comparison picked by the mode; the name order walks two texts side by side and compares
 * whole numbers wherever both have a digit. Each menu builder shares its id numbering with the
 * function that reads the choice, so the two must change together. A class id is a position in the
 * class list, which must therefore not change between building the menu and reading its result.
 */
#include "braxel/workbench/LibraryOrder.h"

#include <algorithm>

namespace marrowick
{
namespace
{
// Compares two digit runs by value without converting them: leading zeros aside, the longer run
// is larger, and runs of one length compare digit by digit.
int compareDigitRuns (juce::String::CharPointerType& a, juce::String::CharPointerType& b)
{
    auto skipZeros = [] (juce::String::CharPointerType& p) {
        // The last digit of a run is kept, so "000" and "0" both come down to "0" and compare
        // equal.
        while (*p == '0' && juce::CharacterFunctions::isDigit (*(p + 1)))
            ++p;
    };
    skipZeros (a);
    skipZeros (b);
    auto endA = a, endB = b;
    while (juce::CharacterFunctions::isDigit (*endA))
        ++endA;
    while (juce::CharacterFunctions::isDigit (*endB))
        ++endB;
    const auto lengthA = endA - a, lengthB = endB - b;
    // "10" has two digits and "9" has one, so 10 is larger without looking at the digits.
    if (lengthA != lengthB)
        return lengthA < lengthB ? -1 : 1;
    for (; a != endA; ++a, ++b)
        if (*a != *b)
            return *a < *b ? -1 : 1;
    b = endB;
    return 0;
}
} // namespace

int compareNatural (const juce::String& first, const juce::String& second)
{
    auto a = first.getCharPointer(), b = second.getCharPointer();
    while (! a.isEmpty() && ! b.isEmpty())
    {
        // A digit against a letter is compared as plain characters below.
        if (juce::CharacterFunctions::isDigit (*a) && juce::CharacterFunctions::isDigit (*b))
        {
            if (const auto order = compareDigitRuns (a, b); order != 0)
                return order;
            // The pointers were passed by reference and equal runs leave them just past their
            // digits, so the single steps at the end of the loop must be skipped.
            continue;
        }
        const auto ca = juce::CharacterFunctions::toLowerCase (*a), cb = juce::CharacterFunctions::toLowerCase (*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++a;
        ++b;
    }
    if (a.isEmpty() && b.isEmpty())
        return 0;
    // The text that ends first goes first: "Kick" comes before "Kick 2".
    return a.isEmpty() ? -1 : 1;
}

bool libraryComesBefore (LibrarySortMode mode, const SoundItem& a, const SoundItem& b)
{
    switch (mode)
    {
        // Compared as text without reading the date; an empty one goes after all the others.
        case LibrarySortMode::recent: return a.createdAt.compare (b.createdAt) > 0;
        case LibrarySortMode::name: return compareNatural (soundDisplayName (a), soundDisplayName (b)) < 0;
        case LibrarySortMode::duration: return a.duration < b.duration;
    }
    return false;
}

void sortLibrary (std::vector<SoundItem>& sounds, LibrarySortMode mode)
{
    // The comparison must be strict, false both ways for equal keys, as std::stable_sort requires.
    std::stable_sort (sounds.begin(), sounds.end(),
                      [mode] (const SoundItem& a, const SoundItem& b) { return libraryComesBefore (mode, a, b); });
}

juce::StringArray libraryClasses (const std::vector<SoundItem>& items)
{
    juce::StringArray classes;
    for (const auto& item : items)
        if (item.sampleClass.isNotEmpty())
            classes.addIfNotAlreadyThere (item.sampleClass);
    // Classes that differ only in letter case keep their listing order.
    std::stable_sort (classes.begin(), classes.end(),
                      [] (const juce::String& a, const juce::String& b) { return a.compareIgnoreCase (b) < 0; });
    return classes;
}

std::vector<MenuEntry> classFilterMenu (const juce::StringArray& classes, const juce::String& currentFilter)
{
    // A current filter that is not among the classes leaves every entry without a tick.
    std::vector<MenuEntry> entries { { 1, "All classes", true, currentFilter.isEmpty(), {} } };
    for (int i = 0; i < classes.size(); ++i)
        entries.push_back ({ 10 + i, classes[i], true, classes[i] == currentFilter, {} });
    return entries;
}

std::optional<juce::String> classFilterChoice (int result, const juce::StringArray& classes)
{
    // An empty string clears the filter, which is different from no value, where the filter stays
    // as it is.
    if (result == 1)
        return juce::String();
    // With two classes, id 12 gives position 2 and is refused; so is 0.
    if (result >= 10 && result - 10 < classes.size())
        return classes[result - 10];
    return std::nullopt;
}

std::vector<MenuEntry> sortMenu (LibrarySortMode current)
{
    const char* texts[] { "Recent", "Name", "Duration" };
    std::vector<MenuEntry> entries;
    // The position in texts must equal the enum value, because both the tick and sortMenuChoice
    // rely on it.
    for (int i = 0; i < 3; ++i)
        entries.push_back ({ i + 1, texts[i], true, static_cast<int> (current) == i, {} });
    return entries;
}

std::optional<LibrarySortMode> sortMenuChoice (int result)
{
    if (result >= 1 && result <= 3)
        return static_cast<LibrarySortMode> (result - 1);
    return std::nullopt;
}

juce::String sortButtonText (LibrarySortMode mode)
{
    switch (mode)
    {
        case LibrarySortMode::recent: return "RECENT";
        case LibrarySortMode::name: return "NAME";
        case LibrarySortMode::duration: return "DURATION";
    }
    return {};
}
} // namespace marrowick
