#pragma once

#include "model/SourceItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace marrowick::lab
{
// A list of sounds in the ADD SOUND panel: each row a thumbnail, the name, the length and class,
// a play button and a "+". It reports by callback; the peaks arrive from a worker.
class LabSourceList final : public juce::ListBox, private juce::ListBoxModel
{
public:
    explicit LabSourceList (const juce::String& emptyText);

    void setItems (std::vector<SourceItem> items);
    const std::vector<SourceItem>& items() const { return shown; }

    std::function<void (const SourceItem&)> onInsertItem, onPreviewItem;
    std::function<bool (const SourceItem&)> isItemPreviewing;
    std::function<const std::vector<float>* (const SourceItem&)> getItemPeaks;
    // Whether an item's file is here (Library sounds not yet fetched show "downloads on use").
    std::function<bool (const SourceItem&)> fileIsHere;

    void paintOverChildren (juce::Graphics& g) override;

private:
    int getNumRows() override { return static_cast<int> (shown.size()); }
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent& e) override;
    void returnKeyPressed (int row) override;
    juce::String getTooltipForRow (int row) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;
    const SourceItem* at (int row) const;

    std::vector<SourceItem> shown;
    juce::String empty;
};
} // namespace marrowick::lab
