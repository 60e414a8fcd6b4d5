// The controller's Library: the listing as filtered, sorted and paged, the filter it is made with,
// and the sound a tile or row of the current page chooses.
#include "braxel/WorkbenchController.h"

namespace marrowick
{
LibraryFilter WorkbenchController::libraryFilter() const { return { search.trim(), soundClass, library.recentFilter, sort }; }

void WorkbenchController::refreshFilteredLibrary()
{
    const auto filter = libraryFilter();
    filteredLibrary = filterLibrary (view_.libraryItems, filter, juce::Time::currentTimeMillis());
    library.filteredCount = (int) filteredLibrary.size();
    library.narrowed = filter.search.isNotEmpty() || filter.soundClass.isNotEmpty();
    library.page = clampLibraryPage (library.page, library.filteredCount);
    hooks.libraryListed();
}

void WorkbenchController::libraryChanged (bool firstPage)
{
    if (firstPage)
        library.page = 0;
    refreshFilteredLibrary();
    refreshAndRepaint();
}

void WorkbenchController::setLibrarySearch (const juce::String& text)
{
    search = text;
    libraryChanged (true);
}

void WorkbenchController::setRecentFilter (bool recentOnly)
{
    library.recentFilter = recentOnly;
    libraryChanged (true);
}

void WorkbenchController::setListView (bool list)
{
    library.listView = list;
    libraryChanged (false);
    hooks.relayout();
}

void WorkbenchController::setSortMode (LibrarySortMode mode)
{
    sort = mode;
    // The page stays where it is, kept within the list.
    libraryChanged (false);
}

void WorkbenchController::setClassFilter (const juce::String& soundClassName)
{
    soundClass = soundClassName;
    libraryChanged (true);
}

void WorkbenchController::showLibraryPage (int page)
{
    library.page = clampLibraryPage (page, library.filteredCount);
    hooks.libraryListed();
    refreshAndRepaint();
}

void WorkbenchController::chooseLibraryItem (int slotOnPage)
{
    if (const auto index = libraryItemIndex (slotOnPage, library.page, (int) filteredLibrary.size()); index >= 0)
        selectSound (filteredLibrary[(size_t) index].artifactId);
}
} // namespace marrowick
