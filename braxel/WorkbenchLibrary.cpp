// The Library of the workbench: the gallery tiles and the rows of the list (the workbench is the
// list's model), the four result tiles, and the buttons of its filters, views and pages; the
// listing itself is the controller's.
#include "braxel/Workbench.h"

#include "visual/PeakBars.h"
#include "braxel/workbench/WorkbenchInput.h"

namespace marrowick
{
using C = WorkbenchControl;

// Connects the Library's widgets to the controller's listing and draws that listing back as tiles
// or rows. Clicks pass on a slot or page number, never a sound, and the controller finds the sound
// from its current page. Tiles, rows and row painting turn a slot into a listing index through the
// same libraryItemIndex call, so they must use the same page and list size to agree on what a slot
// shows. The controller also holds the selection and the peaks, which are read again at each
// refresh.
void Workbench::connectLibrary()
{
    auto& c = *ctl;
    // i is captured by value, so each tile keeps its own slot; the sound is looked up when the
    // click comes.
    for (size_t i = 0; i < resultTiles.size(); ++i)
        resultTiles[i]->onChoose = [&c, i] { c.chooseResultTile (i); };
    for (size_t i = 0; i < libraryTiles.size(); ++i)
        libraryTiles[i]->onChoose = [&c, i] { c.chooseLibraryItem ((int) i); };

    row[(size_t) C::allSounds].onClick = [&c] { c.setRecentFilter (false); };
    row[(size_t) C::recent].onClick = [&c] { c.setRecentFilter (true); };
    row[(size_t) C::galleryView].onClick = [&c] { c.setListView (false); };
    row[(size_t) C::listView].onClick = [&c] { c.setListView (true); };
    row[(size_t) C::pagePrevious].onClick = [&c] { c.showLibraryPage (previousLibraryPage (c.libraryState().page)); };
    row[(size_t) C::pageNext].onClick = [&c] {
        c.showLibraryPage (nextLibraryPage (c.libraryState().page, c.libraryState().filteredCount));
    };
    // The page count doubles as a button that jumps to the last page.
    row[(size_t) C::pageCount].onClick = [&c] { c.showLibraryPage (lastLibraryPage (c.libraryState().filteredCount)); };
    searchEditor.onTextChange = [this, &c] { c.setLibrarySearch (searchEditor.getText()); };
    row[(size_t) C::filters].onClick = [this] { showClassFilterMenu(); };
    row[(size_t) C::sort].onClick = [this] { showSortMenu(); };
    row[(size_t) C::more].onClick = [this] { showSoundMenu(); };
    row[(size_t) C::openInBraxel].onClick = [&c] {
        if (const auto selected = c.selectedSoundItem())
            c.openInBraxel (selected->artifactId);
    };
    // A click chooses one sound, so the list may not hold several selected rows.
    libraryList.setMultipleSelectionEnabled (false);
    libraryList.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
}

void Workbench::ensureWaveform (const SoundItem& sound) { ctl->ensureWaveform (sound); }

void Workbench::refreshTiles()
{
    const auto& view = ctl->view();
    // Called before the tiles are drawn because it also rebuilds the list that chooseResultTile
    // reads and asks for missing waveforms.
    const auto& sounds = ctl->takeResultTileSounds();
    for (size_t i = 0; i < resultTiles.size(); ++i)
    {
        // Slots past the end get a null sound. With two sounds and a job running, slots 0 and 1
        // show them, while the later ones are told that a job is active.
        const auto* sound = i < sounds.size() ? &sounds[i] : nullptr;
        resultTiles[i]->showTile (sound, sound != nullptr && sound->artifactId == view.selectedId,
                                  sound != nullptr ? ctl->peaksOf (sound->artifactId) : nullptr, (int) i,
                                  sound == nullptr && view.jobActive);
    }
    const bool libraryMode = ctl->mode() == WorkbenchMode::library;
    const auto& listing = ctl->libraryListing();
    for (size_t i = 0; i < libraryTiles.size(); ++i)
    {
        const auto index = libraryItemIndex ((int) i, ctl->libraryState().page, (int) listing.size());
        const auto* sound = index >= 0 ? &listing[(size_t) index] : nullptr;
        // Waveforms are asked for only while the Library is open, which spares file checks and
        // fetches in the other workspaces. Peaks already known are still handed to the tiles
        // below.
        if (sound != nullptr && libraryMode)
            ctl->ensureWaveform (*sound);
        libraryTiles[i]->showTile (sound, sound != nullptr && sound->artifactId == view.selectedId,
                                   sound != nullptr ? ctl->peaksOf (sound->artifactId) : nullptr, -1, false);
    }
    refreshLibraryRows();
}

void Workbench::refreshLibraryRows()
{
    // The list's rows are drawn again only when what the page's rows show changed.
    LibraryRowsShown rows;
    const auto& listing = ctl->libraryListing();
    const auto page = ctl->libraryState().page;
    for (int r = 0; r < libraryRowsOnPage ((int) listing.size(), page); ++r)
        if (const auto index = libraryItemIndex (r, page, (int) listing.size()); index >= 0)
        {
            const auto& sound = listing[(size_t) index];
            rows.sounds.push_back (sound);
            // The pointer is null until the peaks are known, so their arrival makes the rows
            // differ from those last shown and brings a repaint.
            rows.peaks.push_back (ctl->peaksOf (sound.artifactId));
        }
    rows.selectedId = ctl->view().selectedId;
    if (libraryRowsShown == rows)
        return;
    libraryRowsShown = std::move (rows);
    libraryList.repaint();
}

// Counts the current page's rows, not the whole listing; row numbers from the list box are
// therefore slots on the page.
int Workbench::getNumRows() { return libraryRowsOnPage ((int) ctl->libraryListing().size(), ctl->libraryState().page); }

void Workbench::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool)
{
    const auto& listing = ctl->libraryListing();
    const auto index = libraryItemIndex (rowNumber, ctl->libraryState().page, (int) listing.size());
    // A list box can ask for rows beyond the last one to fill its height; these stay unpainted.
    if (index < 0)
        return;
    const auto& sound = listing[(size_t) index];
    DrawPeaks peaks;
    // Without known peaks the function stays empty, and paintLibraryRow receives it that way.
    if (const auto* p = ctl->peaksOf (sound.artifactId))
        peaks = [p] (juce::Graphics& gr, juce::Rectangle<float> area, juce::Colour colour) { drawPeakBars (gr, *p, area, colour, 15); };
    // The highlight follows the controller's selectedId, which is why the list box's own selected
    // flag goes unnamed in the signature. A sound chosen elsewhere is thus marked here too.
    paintLibraryRow (g, sound, width, height, sound.artifactId == ctl->view().selectedId, peaks);
}

void Workbench::listBoxItemClicked (int rowNumber, const juce::MouseEvent&) { returnKeyPressed (rowNumber); }

// Clicks and the Return key both end here. A row without a sound on this page is ignored by
// chooseLibraryItem, whose index check fails.
void Workbench::returnKeyPressed (int rowNumber) { ctl->chooseLibraryItem (rowNumber); }

juce::var Workbench::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    const auto description = listDragDescription (ctl->libraryListing(), ctl->libraryState().page, rows);
    // A void var tells the list box not to start a drag, whereas an empty string wrapped in a var
    // would not be void.
    return description.isEmpty() ? juce::var() : juce::var (description);
}
} // namespace marrowick
