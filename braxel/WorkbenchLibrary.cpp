// The Library of the workbench: the filtered, sorted and paged listing, the gallery tiles and the
// rows of the list (the workbench is the list's model), the four result tiles, and the thumbnails
// and audio the tiles ask for.
#include "braxel/Workbench.h"

#include "braxel/PeakBars.h"
#include "braxel/workbench/WorkbenchInput.h"

namespace marrowick
{
using C = WorkbenchControl;

LibraryFilter Workbench::libraryFilter() const
{
    return { searchEditor.getText().trim(), classFilter, library.recentFilter, sortMode };
}

void Workbench::refreshFilteredLibrary()
{
    const auto filter = libraryFilter();
    filteredLibrary = filterLibrary (view.libraryItems, filter, juce::Time::currentTimeMillis());
    library.filteredCount = (int) filteredLibrary.size();
    library.narrowed = filter.search.isNotEmpty() || filter.soundClass.isNotEmpty();
    library.page = clampLibraryPage (library.page, library.filteredCount);
    libraryList.updateContent();
}

void Workbench::libraryChanged (bool firstPage)
{
    if (firstPage)
        library.page = 0;
    refreshFilteredLibrary();
    refreshControls();
    repaint();
}

void Workbench::pageChanged (int newPage)
{
    library.page = clampLibraryPage (newPage, library.filteredCount);
    libraryList.updateContent();
    refreshControls();
    repaint();
}

void Workbench::connectLibrary()
{
    for (size_t i = 0; i < resultTiles.size(); ++i)
        resultTiles[i]->onChoose = [this, i] {
            if (i < resultTileSounds.size())
                selectSound (resultTileSounds[i].artifactId);
        };
    for (size_t i = 0; i < libraryTiles.size(); ++i)
        libraryTiles[i]->onChoose = [this, i] {
            if (const auto index = libraryItemIndex ((int) i, library.page, (int) filteredLibrary.size()); index >= 0)
                selectSound (filteredLibrary[(size_t) index].artifactId);
        };

    row[(size_t) C::allSounds].onClick = [this] {
        library.recentFilter = false;
        libraryChanged (true);
    };
    row[(size_t) C::recent].onClick = [this] {
        library.recentFilter = true;
        libraryChanged (true);
    };
    row[(size_t) C::galleryView].onClick = [this] {
        library.listView = false;
        libraryChanged (false);
        resized();
    };
    row[(size_t) C::listView].onClick = [this] {
        library.listView = true;
        libraryChanged (false);
        resized();
    };
    row[(size_t) C::pagePrevious].onClick = [this] { pageChanged (previousLibraryPage (library.page)); };
    row[(size_t) C::pageNext].onClick = [this] { pageChanged (nextLibraryPage (library.page, library.filteredCount)); };
    row[(size_t) C::pageCount].onClick = [this] { pageChanged (lastLibraryPage (library.filteredCount)); };
    searchEditor.onTextChange = [this] { libraryChanged (true); };
    row[(size_t) C::filters].onClick = [this] { showClassFilterMenu(); };
    row[(size_t) C::sort].onClick = [this] { showSortMenu(); };
    row[(size_t) C::more].onClick = [this] { showSoundMenu(); };
    row[(size_t) C::openInBraxel].onClick = [this] {
        if (const auto selected = selectedSoundItem())
            openInBraxel (selected->artifactId);
    };
    libraryList.setMultipleSelectionEnabled (false);
    libraryList.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
}

void Workbench::ensureWaveform (const SoundItem& sound)
{
    const auto& id = sound.artifactId;
    if (id.isEmpty() || waveforms->peaksOf (id) != nullptr)
        return;
    // The cached file is looked at (a stat; the thumbnail is made on the cache's thread) only
    // until the sound was marked wanted: the tiles are refreshed on every tick.
    const bool onDisk = sound.cached && (thumbnails.wasMarked (id) || sound.file.existsAsFile());
    const auto ask = thumbnails.askFor (sound, onDisk, view.connected);
    if (ask.forgetEarlierRequest)
        waveforms->dropRequest (id);
    if (ask.markWanted)
        waveforms->markWanted (id, sound.file);
    if (ask.requestThumbnail)
        waveforms->request (id);
    if (ask.fetchQuietly)
        send ({ WorkbenchCommand::selectForPlay (id, true) });
}

void Workbench::refreshTiles()
{
    resultTileSounds = tileSounds (view);
    for (size_t i = 0; i < resultTiles.size(); ++i)
    {
        const auto* sound = i < resultTileSounds.size() ? &resultTileSounds[i] : nullptr;
        if (sound != nullptr)
            ensureWaveform (*sound);
        resultTiles[i]->showTile (sound, sound != nullptr && sound->artifactId == view.selectedId,
                                  sound != nullptr ? waveforms->peaksOf (sound->artifactId) : nullptr, (int) i,
                                  sound == nullptr && view.jobActive);
    }
    const bool libraryMode = mode == WorkbenchMode::library;
    for (size_t i = 0; i < libraryTiles.size(); ++i)
    {
        const auto index = libraryItemIndex ((int) i, library.page, (int) filteredLibrary.size());
        const auto* sound = index >= 0 ? &filteredLibrary[(size_t) index] : nullptr;
        if (sound != nullptr && libraryMode)
            ensureWaveform (*sound);
        libraryTiles[i]->showTile (sound, sound != nullptr && sound->artifactId == view.selectedId,
                                   sound != nullptr ? waveforms->peaksOf (sound->artifactId) : nullptr, -1, false);
    }
    libraryList.repaint();
}

std::optional<SoundItem> Workbench::findSound (const juce::String& id) const
{
    for (const auto* list : { &view.braxelResults, &view.libraryItems })
        for (const auto& item : *list)
            if (item.artifactId == id)
                return item;
    return std::nullopt;
}

std::optional<SoundItem> Workbench::selectedSoundItem() const
{
    if (view.selectedId.isEmpty())
        return std::nullopt;
    if (auto found = findSound (view.selectedId))
        return found;
    if (view.selectedItem.artifactId == view.selectedId)
        return view.selectedItem;
    return std::nullopt;
}

int Workbench::getNumRows() { return libraryRowsOnPage ((int) filteredLibrary.size(), library.page); }

void Workbench::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool)
{
    const auto index = libraryItemIndex (rowNumber, library.page, (int) filteredLibrary.size());
    if (index < 0)
        return;
    const auto& sound = filteredLibrary[(size_t) index];
    DrawPeaks peaks;
    if (const auto* p = waveforms->peaksOf (sound.artifactId))
        peaks = [p] (juce::Graphics& gr, juce::Rectangle<float> area, juce::Colour colour) { drawPeakBars (gr, *p, area, colour, 15); };
    paintLibraryRow (g, sound, width, height, sound.artifactId == view.selectedId, peaks);
}

void Workbench::listBoxItemClicked (int rowNumber, const juce::MouseEvent&) { returnKeyPressed (rowNumber); }

void Workbench::returnKeyPressed (int rowNumber)
{
    if (const auto index = libraryItemIndex (rowNumber, library.page, (int) filteredLibrary.size()); index >= 0)
        selectSound (filteredLibrary[(size_t) index].artifactId);
}

juce::var Workbench::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    const auto description = listDragDescription (filteredLibrary, library.page, rows);
    return description.isEmpty() ? juce::var() : juce::var (description);
}
} // namespace marrowick
