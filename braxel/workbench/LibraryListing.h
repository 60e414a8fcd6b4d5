#pragma once

#include "braxel/workbench/LibraryOrder.h"

namespace marrowick
{
inline constexpr int libraryPageSize = 18;

// What narrows and orders the Library list.
struct LibraryFilter
{
    juce::String search;
    juce::String soundClass;
    bool recentOnly = false;
    LibrarySortMode sort = LibrarySortMode::recent;
};

// The Library items that pass the filter, in the filter's order. `nowMs`: milliseconds since 1970.
// RECENT keeps the last 30 days; a "createdAt" that cannot be read counts as very old.
std::vector<SoundItem> filterLibrary (const std::vector<SoundItem>& items, const LibraryFilter& filter, juce::int64 nowMs);

// The last page index of a list (0 when it has fewer than two pages), and a page kept within it.
int lastLibraryPage (int itemCount);
int clampLibraryPage (int page, int itemCount);

// The rows of the list box on a page: clamp(count - page x 18, 0, 18).
int libraryRowsOnPage (int itemCount, int page);

// Index into the filtered list of a row of the page, or -1 when there is no such item.
int libraryItemIndex (int row, int page, int itemCount);

// Header texts: the title ("RECENT", the class in upper case, "ALL SOUNDS"), the count
// ("37 SOUNDS   /   18 PER PAGE") and the page range ("37-37 OF 37").
juce::String libraryTitle (const LibraryFilter& filter);
juce::String libraryCountText (int itemCount);
juce::String libraryRangeText (int itemCount, int page);

// "04.00 s", with " · STEREO" for two channels.
juce::String soundLengthText (const SoundItem& sound);

// The index 0..3 of the tile colour (orange, stone, yellow, sky) of a Library sound: a hash of its id.
int soundColourIndex (const juce::String& artifactId);

// The four result tiles' sounds: the first 4 distinct results; without results and without a running job
// the four newest Library sounds; none while a job runs without results.
std::vector<SoundItem> tileSounds (const SessionView& view);

// The drag text of a sound: "mw-artifact:" + its id.
juce::String soundDragDescription (const juce::String& artifactId);

// The id a drag text names, or empty when it does not describe a sound.
juce::String draggedSoundId (const juce::String& description);

// The list's drag: the sound of the first selected row (rows of the page), or empty (no drag).
juce::String listDragDescription (const std::vector<SoundItem>& filtered, int page, const juce::SparseSet<int>& selectedRows);
} // namespace marrowick
