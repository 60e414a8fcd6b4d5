#pragma once

#include "braxel/WorkbenchPainting.h"
#include "braxel/workbench/SoundExport.h"
#include "braxel/workbench/WorkbenchLayout.h"

#include <memory>

namespace marrowick
{
// One Library tile as the browser needs it; the program's sound tile fills this role.
class LibraryTileView : public juce::Component
{
public:
    virtual void setSound (const std::optional<SoundItem>& sound, bool selected) = 0;
};

// A plain tile for when no sound tile is given: the sound's colour square, name and length.
class PlaceholderTile : public LibraryTileView
{
public:
    void setSound (const std::optional<SoundItem>& sound, bool selected) override;
    void paint (juce::Graphics&) override;

private:
    std::optional<SoundItem> shown;
    bool isSelected = false;
};

// The Library of the LIBRARY mode on its own: the header, the gallery of 18 tiles or the list of
// 18 rows of one page, filtered and sorted, and the drag of a sound out of the program. Gestures
// go out through the callbacks; the listing itself changes only through its setters.
class LibraryBrowser : public juce::Component,
                       public juce::DragAndDropContainer,
                       private juce::ListBoxModel
{
public:
    using TileFactory = std::function<std::unique_ptr<LibraryTileView>()>;

    explicit LibraryBrowser (TileFactory makeTile = {});
    ~LibraryBrowser() override;

    // The Library items of the latest session view, and the time RECENT counts back from.
    void setItems (std::vector<SoundItem> items, juce::int64 nowMs);
    void setFilter (const LibraryFilter& filter);
    void setPage (int page);
    void setListView (bool list);
    void setSelectedId (const juce::String& id);
    void setPeaks (DrawPeaks peaks) { rowPeaks = std::move (peaks); }

    const std::vector<SoundItem>& filtered() const { return listing; }
    int page() const { return libraryPage; }

    std::function<void (const juce::String& soundId)> onSoundSelected;
    // A drag of a sound begins, and one leaves the program's windows: the workspace answers with
    // dragStartCommands and dragOutFor on its session view.
    std::function<void (const juce::String& description)> onDragStarted;
    std::function<DragOutResult (const juce::String& description)> onDragOut;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::ListBox list { "Library", this };
    juce::OwnedArray<LibraryTileView> tiles;

    // ListBoxModel
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;

protected:
    void dragOperationStarted (const juce::DragAndDropTarget::SourceDetails&) override;
    bool shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails&, juce::StringArray& files,
                                               bool& canMoveFiles) override;

private:
    void refilter();
    void refreshTiles();
    void selectRow (int row);

    std::vector<SoundItem> items;
    std::vector<SoundItem> listing;
    juce::int64 now = 0;
    LibraryFilter filter;
    int libraryPage = 0;
    bool listView = false;
    juce::String selectedId;
    DrawPeaks rowPeaks;
    WorkbenchLayout placed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryBrowser)
};
} // namespace marrowick
