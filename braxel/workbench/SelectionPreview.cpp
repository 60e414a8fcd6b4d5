#include "braxel/workbench/SelectionPreview.h"

namespace marrowick
{
bool keepsSelection (const juce::String& pending, const SessionView& view) { return pending.isEmpty() || view.selectedId == pending; }

SelectionPreview previewForSelection (const SessionView& stored,
                                      WorkbenchMode mode,
                                      bool keep,
                                      const juce::String& pending,
                                      const PreviewStatus& preview,
                                      bool selectFirstNewResult,
                                      const juce::StringArray& resultIdsAtGenerate)
{
    SelectionPreview step;
    const auto selected = selectedSound (stored);
    if (mode == WorkbenchMode::lab || ! selected || ! isOnDisk (*selected))
    {
        step.clearPending = keep && pending.isNotEmpty() && stored.selectedId == pending;
        return step;
    }
    const auto& id = selected->artifactId;
    const bool newFirstResult = selectFirstNewResult && ! resultIdsAtGenerate.contains (id);
    // A choice the session has confirmed is no longer pending, even when the preview holds it
    // already (a click on the tile that plays): left pending, it would stand in for the first
    // result of the next generation.
    const bool confirmed = keep && pending.isNotEmpty() && stored.selectedId == pending;
    if (! keep || id == preview.key || ! (! preview.showsSource || newFirstResult || pending.isNotEmpty()))
    {
        step.clearPending = confirmed;
        return step;
    }
    step.load = true;
    step.sound = *selected;
    step.autoplay = id == pending || newFirstResult;
    step.clearPending = pending.isNotEmpty();
    step.clearSelectFirstNewResult = step.autoplay;
    return step;
}
} // namespace marrowick
