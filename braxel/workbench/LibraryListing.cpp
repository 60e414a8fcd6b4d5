/*
 * Turns the session's sounds into what the Library list and the result tiles show. Filtering and
 * sorting come first; the page functions then use the size of that filtered list to translate
 * between a row on a page and an index into the list, so the count, the page and the list given to
 * them must belong to the same filter result. Drag texts carry a sound's id out of the list and
 * back. Nothing is kept between calls.
 */
#include "braxel/workbench/LibraryListing.h"

#include <algorithm>
#include <set>

namespace marrowick
{
namespace
{
// 30 x 24 x 60 x 60 x 1000; the product is too large for a 32-bit int, hence the 64-bit type.
constexpr juce::int64 thirtyDaysMs = 2592000000LL;
const juce::String soundDragPrefix { "mw-artifact:" };

bool matchesSearch (const SoundItem& item, const juce::String& search)
{
    // The fields are joined by spaces, so a search with a space in it can also match across the
    // end of one field and the start of the next.
    const auto haystack = soundDisplayName (item) + " " + item.title + " " + item.sampleClass;
    return haystack.containsIgnoreCase (search);
}

juce::int64 createdAtMs (const SoundItem& item)
{
    // The lowest possible value lies below the cut-off in filterLibrary, so an undated sound drops
    // out of RECENT.
    if (item.createdAt.isEmpty())
        return std::numeric_limits<juce::int64>::min();
    const auto time = juce::Time::fromISO8601 (item.createdAt);
    // The framework gives the epoch for a text it cannot read.
    if (time.toMilliseconds() == 0 && ! item.createdAt.startsWith ("1970"))
        return std::numeric_limits<juce::int64>::min();
    return time.toMilliseconds();
}
} // namespace

std::vector<SoundItem> filterLibrary (const std::vector<SoundItem>& items, const LibraryFilter& filter, juce::int64 nowMs)
{
    const auto search = filter.search.trim();
    std::vector<SoundItem> kept;
    for (const auto& item : items)
    {
        if (search.isNotEmpty() && ! matchesSearch (item, search))
            continue;
        if (filter.soundClass.isNotEmpty() && item.sampleClass != filter.soundClass)
            continue;
        // A sound exactly thirty days old stays; only an older one is dropped.
        if (filter.recentOnly && createdAtMs (item) < nowMs - thirtyDaysMs)
            continue;
        kept.push_back (item);
    }
    sortLibrary (kept, filter.sort);
    return kept;
}

int lastLibraryPage (int itemCount)
{
    // Rounds up: 37 items give (37 + 17) / 18 = 3 pages, so the last index is 2, while 18 items
    // give one page and index 0.
    const auto pages = (std::max (itemCount, 0) + libraryPageSize - 1) / libraryPageSize;
    return pages < 2 ? 0 : pages - 1;
}

int clampLibraryPage (int page, int itemCount) { return std::clamp (page, 0, lastLibraryPage (itemCount)); }

int libraryRowsOnPage (int itemCount, int page) { return std::clamp (itemCount - page * libraryPageSize, 0, libraryPageSize); }

int libraryItemIndex (int row, int page, int itemCount)
{
    const auto index = row + page * libraryPageSize;
    // The row is tested by itself because row -1 on page 1 would otherwise give index 17, an item
    // of the page before.
    return row >= 0 && index >= 0 && index < itemCount ? index : -1;
}

juce::String libraryTitle (const LibraryFilter& filter)
{
    if (filter.recentOnly)
        return "RECENT";
    if (filter.soundClass.isNotEmpty())
        return filter.soundClass.toUpperCase();
    return "ALL SOUNDS";
}

juce::String libraryCountText (int itemCount)
{
    return juce::String (itemCount) + (itemCount == 1 ? " SOUND" : " SOUNDS") + "   /   " + juce::String (libraryPageSize) + " PER PAGE";
}

juce::String libraryRangeText (int itemCount, int page)
{
    const auto first = itemCount == 0 ? 0 : page * libraryPageSize + 1;
    const auto last = std::min ((page + 1) * libraryPageSize, itemCount);
    return juce::String (first) + "-" + juce::String (last) + " OF " + juce::String (itemCount);
}

juce::String soundLengthText (const SoundItem& sound)
{
    // Five characters wide with leading zeros: 4 becomes "04.00", while 123.5 is already longer
    // and stays "123.50".
    return juce::String (sound.duration, 2).paddedLeft ('0', 5) + " s"
           + (sound.channels == 2 ? juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 STEREO")) : juce::String());
}

int soundColourIndex (const juce::String& artifactId)
{
    // Unsigned, so that a long id wraps around instead of overflowing. For "ab": 31 x 97 + 98 =
    // 3105, whose two lowest bits give 1.
    juce::uint32 h = 0;
    for (auto p = artifactId.getCharPointer(); ! p.isEmpty(); ++p)
        h = static_cast<juce::uint32> (*p) + 31u * h;
    return static_cast<int> (h & 3u);
}

std::vector<SoundItem> tileSounds (const SessionView& view)
{
    if (! view.braxelResults.empty())
    {
        // A restored session lists its selected sound once more ahead of the recovered results of
        // its job; each sound takes one tile, at its last place, which is its place in the job.
        std::vector<SoundItem> distinct;
        std::set<juce::String> seen;
        // Going backwards, the first meeting with an id is its last place, and inserting at the
        // front restores the order: A B A C becomes B A C.
        for (auto it = view.braxelResults.rbegin(); it != view.braxelResults.rend(); ++it)
            if (seen.insert (it->artifactId).second)
                distinct.insert (distinct.begin(), *it);
        // Cut only after the whole walk, because the leading four are not known until the front is
        // reached. The minimum keeps resize from adding empty sounds.
        distinct.resize (std::min<size_t> (4, distinct.size()));
        return distinct;
    }
    if (view.jobActive)
        return {};
    auto newest = view.libraryItems;
    sortLibrary (newest, LibrarySortMode::recent);
    newest.resize (std::min<size_t> (4, newest.size()));
    return newest;
}

juce::String soundDragDescription (const juce::String& artifactId) { return soundDragPrefix + artifactId; }

juce::String draggedSoundId (const juce::String& description)
{
    return description.startsWith (soundDragPrefix) ? description.substring (soundDragPrefix.length()) : juce::String();
}

juce::String listDragDescription (const std::vector<SoundItem>& filtered, int page, const juce::SparseSet<int>& selectedRows)
{
    if (selectedRows.isEmpty())
        return {};
    // Index 0 of the set is its lowest row, whichever row was clicked first. A row without an item
    // gives -1 and so no drag.
    const auto index = libraryItemIndex (selectedRows[0], page, static_cast<int> (filtered.size()));
    return index < 0 ? juce::String() : soundDragDescription (filtered[(size_t) index].artifactId);
}
} // namespace marrowick
