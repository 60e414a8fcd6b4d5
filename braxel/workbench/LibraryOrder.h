#pragma once

#include "braxel/workbench/SettingsMenu.h"

#include <optional>
#include <vector>

namespace marrowick
{
// How the Library list is ordered; the numbers are the sort menu's ids less one.
enum class LibrarySortMode
{
    recent = 0,
    name = 1,
    duration = 2
};

// Natural order ignoring letter case: runs of digits compare by their value. Negative, 0 or
// positive as a sorts before, with or after b.
int compareNatural (const juce::String& a, const juce::String& b);

// True when a goes before b: Recent the later "createdAt" text first, Name natural order of the
// display names, Duration the shorter first. No further key breaks ties.
bool libraryComesBefore (LibrarySortMode mode, const SoundItem& a, const SoundItem& b);

// Sorts keeping the order of sounds with equal keys.
void sortLibrary (std::vector<SoundItem>& sounds, LibrarySortMode mode);

// The distinct non-empty classes of the listing (letter case counts), sorted ignoring case.
juce::StringArray libraryClasses (const std::vector<SoundItem>& items);

// "All classes" (1) and then each class with ids 10, 11, ..., the current filter ticked.
std::vector<MenuEntry> classFilterMenu (const juce::StringArray& classes, const juce::String& currentFilter);

// The filter a menu result chooses from the classes the menu was built from: 1 clears it, 10 and
// up choose a class; none when the result changes nothing.
std::optional<juce::String> classFilterChoice (int result, const juce::StringArray& classes);

// The sort menu: "Recent", "Name", "Duration" (ids 1 to 3), the current mode ticked.
std::vector<MenuEntry> sortMenu (LibrarySortMode current);

// The mode a sort menu result chooses; none for a dismissed menu.
std::optional<LibrarySortMode> sortMenuChoice (int result);

// The sort button's text: "RECENT", "NAME" or "DURATION".
juce::String sortButtonText (LibrarySortMode mode);
} // namespace marrowick
