/*
 * Shows one page of a filtered sound list as tiles or as rows, and passes gestures on through
 * callbacks. New items or a new filter run refilter, which rebuilds the listing and calls setPage
 * to clamp the page and refresh both views. Tiles and rows find their sound through
 * libraryItemIndex with the same page, so both views agree. Choosing a row only calls
 * onSoundSelected; the highlight moves when setSelectedId is called.
 */
#include "braxel/LibraryBrowser.h"

#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick
{
namespace
{
using visual::colour;
using visual::Role;
} // namespace

// Without a sound the tile clears its title and paints nothing.
void PlaceholderTile::setSound (const std::optional<SoundItem>& sound, bool selected)
{
    shown = sound;
    isSelected = selected;
    setTitle (sound ? soundDisplayName (*sound) : juce::String());
    repaint();
}

void PlaceholderTile::paint (juce::Graphics& g)
{
    if (! shown)
        return;
    // Leaves 58 px for the margin and the two text lines. A tile 150 px high gets a 92 px square
    // ending at 101, the name from 112 to 130 and the length from 133 to 148.
    const auto side = static_cast<float> (std::min (getHeight() - 58, 113));
    const juce::Rectangle<float> square (static_cast<float> (getWidth()) / 2.0f - side / 2.0f, 9.0f, side, side);
    g.setColour (soundTileColour (shown->artifactId));
    g.fillRect (square);
    if (isSelected)
    {
        g.setColour (colour (Role::ink));
        // Expanding by 8 px puts the frame 1 px below the tile's top edge, as the square starts at
        // 9.
        g.drawRect (square.expanded (8.0f), 1.7f);
    }
    g.setColour (colour (Role::ink));
    g.setFont (visual::uiFont (12.0f, juce::Font::bold));
    g.drawText (soundDisplayName (*shown), juce::Rectangle<float> (1.0f, square.getBottom() + 11.0f, static_cast<float> (getWidth() - 2), 18.0f),
                juce::Justification::centred, true);
    g.setColour (colour (Role::muted));
    g.setFont (visual::uiFont (10.5f));
    g.drawText (soundLengthText (*shown), juce::Rectangle<float> (0.0f, square.getBottom() + 32.0f, static_cast<float> (getWidth()), 15.0f),
                juce::Justification::centred, true);
}

LibraryBrowser::LibraryBrowser (TileFactory makeTile)
{
    list.setRowHeight (30);
    list.setMultipleSelectionEnabled (false);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    addChildComponent (list);
    for (int i = 0; i < libraryTileCount; ++i)
    {
        auto tile = makeTile ? makeTile() : std::make_unique<PlaceholderTile>();
        addChildComponent (*tile);
        // The OwnedArray takes over the tile here and deletes it with the browser.
        tiles.add (tile.release());
    }
    // Comes after the loop because it sets the visibility of the tiles made there.
    setListView (false);
}

// The list holds this object as its model, so the link is cut while the object is still whole.
LibraryBrowser::~LibraryBrowser() { list.setModel (nullptr); }

void LibraryBrowser::setItems (std::vector<SoundItem> newItems, juce::int64 nowMs)
{
    items = std::move (newItems);
    now = nowMs;
    refilter();
}

void LibraryBrowser::setFilter (const LibraryFilter& newFilter)
{
    filter = newFilter;
    refilter();
}

void LibraryBrowser::setPage (int page)
{
    libraryPage = clampLibraryPage (page, static_cast<int> (listing.size()));
    // The row count depends on the page, as the last one can be shorter, so the list has to ask
    // for it again.
    list.updateContent();
    refreshTiles();
    repaint();
}

void LibraryBrowser::setListView (bool showList)
{
    listView = showList;
    list.setVisible (listView);
    refreshTiles();
    repaint();
}

void LibraryBrowser::setSelectedId (const juce::String& id)
{
    selectedId = id;
    refreshTiles();
}

void LibraryBrowser::refilter()
{
    // `now` is the time that came with the last items, not the clock, so a change of filter alone
    // counts RECENT from that same moment.
    listing = filterLibrary (items, filter, now);
    // Stays on the current page if the new listing still reaches it, else the clamp moves it.
    setPage (libraryPage);
}

void LibraryBrowser::refreshTiles()
{
    const auto count = static_cast<int> (listing.size());
    for (int i = 0; i < tiles.size(); ++i)
    {
        const auto index = libraryItemIndex (i, libraryPage, count);
        std::optional<SoundItem> sound;
        // A negative index marks a slot past the end of the listing; its tile gets no sound and is
        // hidden.
        if (index >= 0)
            sound = listing[(size_t) index];
        tiles[i]->setSound (sound, sound && sound->artifactId == selectedId);
        tiles[i]->setVisible (! listView && sound.has_value());
    }
    list.repaint();
}

void LibraryBrowser::resized()
{
    placed = layoutWorkbench ({ getWidth(), getHeight(), WorkbenchMode::library, "text", false });
    list.setBounds (placed[WorkbenchControl::libraryList]);
    list.setRowHeight (placed.libraryRowHeight);
    // Relies on the layout holding a rectangle for each tile.
    for (int i = 0; i < tiles.size(); ++i)
        tiles[i]->setBounds (placed.libraryTiles[(size_t) i]);
}

void LibraryBrowser::paint (juce::Graphics& g)
{
    paintBackdrop (g, getLocalBounds());
    paintModeHeader (g, getLocalBounds(),
                     { WorkbenchMode::library, placed.navBar, placed[WorkbenchControl::engine], placed[WorkbenchControl::open], true, true });
    auto header = libraryHeaderScene (placed, filter, static_cast<int> (listing.size()), libraryPage);
    // Looks only in the filtered listing, so a selected sound that the filter hides is not passed
    // to the header.
    for (const auto& s : listing)
        if (s.artifactId == selectedId)
            header.selected = s;
    paintLibraryHeader (g, getLocalBounds(), header);
}

int LibraryBrowser::getNumRows() { return libraryRowsOnPage (static_cast<int> (listing.size()), libraryPage); }

// The list box's own selection flag is ignored: the highlight follows selectedId, so it stays with
// the sound when the page or order changes.
void LibraryBrowser::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    const auto index = libraryItemIndex (row, libraryPage, static_cast<int> (listing.size()));
    if (index < 0)
        return;
    const auto& sound = listing[(size_t) index];
    paintLibraryRow (g, sound, width, height, sound.artifactId == selectedId, rowPeaks);
}

void LibraryBrowser::selectRow (int row)
{
    const auto index = libraryItemIndex (row, libraryPage, static_cast<int> (listing.size()));
    if (index >= 0 && onSoundSelected)
        onSoundSelected (listing[(size_t) index].artifactId);
}

void LibraryBrowser::listBoxItemClicked (int row, const juce::MouseEvent&) { selectRow (row); }

void LibraryBrowser::returnKeyPressed (int row) { selectRow (row); }

juce::var LibraryBrowser::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    // For a row drag, this description comes back in the two drag methods below, where it tells
    // the callbacks which sound is meant.
    return listDragDescription (listing, libraryPage, rows);
}

void LibraryBrowser::dragOperationStarted (const juce::DragAndDropTarget::SourceDetails& details)
{
    if (onDragStarted)
        onDragStarted (details.description.toString());
}

bool LibraryBrowser::shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails& details,
                                                           juce::StringArray& files, bool& canMoveFiles)
{
    if (! onDragOut)
        return false;
    const auto result = onDragOut (details.description.toString());
    // Returning false adds no file, so nothing is dropped outside the program.
    if (! result.dropsFile)
        return false;
    files.add (result.file.getFullPathName());
    // The receiver gets a copy; the staged file stays for a later drag of the same sound.
    canMoveFiles = false;
    return true;
}
} // namespace marrowick
