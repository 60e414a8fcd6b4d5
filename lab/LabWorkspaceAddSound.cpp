// The ADD SOUND panel's showing, its FILES chooser and the wiring of its lists and of the review
// shelf to the controller.
#include "lab/LabWorkspace.h"
#include "lab/SourcePeaks.h"

namespace marrowick::lab
{
// Fills the panel from the project and the controller while it may still be hidden, and shows it
// after that, so it comes up with current contents.
void LabWorkspace::showSourcePanel()
{
    auto& panel = *sourcePanelView;
    panel.syncFromProject (cycle.project());
    // A project without a tempo is passed on as 0.0, so the panel has to read zero as no known
    // tempo.
    panel.setKnownTempo (cycle.project().tempoBpm.value_or (0.0));
    panel.setGenerationStatus (control.generationStatus());
    panel.setLibraryItems (control.librarySourceEntries());
    control.listProjectRenders();
    panel.showFirstTab();
    panel.resized();
    panel.repaint();
    panel.setVisible (true);
    panel.toFront (false);
    relayout();
}

void LabWorkspace::chooseSoundsToAdd()
{
    // The chooser answers later through a callback, and the page may be gone by then. The safe
    // pointer turns null in that case, where a captured this would dangle.
    juce::Component::SafePointer<LabWorkspace> page (this);
    soundFiles->chooseSoundFiles ([page] (const juce::Array<juce::File>& files) {
        if (page == nullptr || files.isEmpty())
            return;
        juce::StringArray paths;
        for (const auto& f : files)
            paths.add (f.getFullPathName());
        // The panel is hidden once there are files to add; an empty choice returned above and
        // leaves it open.
        page->sourcePanelView->setVisible (false);
        // The playhead is read when the answer arrives, so sounds land where it stands then and
        // not where it stood when the chooser opened.
        page->control.addSoundPaths (paths, {}, page->engine.position());
    });
}

// Null when the review shelf is missing or of another type. The shelf stays owned by reviewShelf,
// so callers must not delete the result.
LabReviewShelf* LabWorkspace::candidateShelf() { return dynamic_cast<LabReviewShelf*> (reviewShelf.get()); }

void LabWorkspace::wireSources()
{
    auto& panel = *sourcePanelView;
    panel.onGenerate = [this] (const LabGenerationRequest& request) { control.startLabGeneration (request); };
    panel.onCancelGenerate = [this] {
        // The hook is tested at each click and not during wiring, so it may be set later or left
        // empty.
        if (handOff.onCancelLabJob)
            handOff.onCancelLabJob();
    };
    panel.onOpenSetup = [this] {
        if (handOff.onShowEngineSetup)
            handOff.onShowEngineSetup();
    };
    panel.onInsertItem = [this] (const SourceItem& item) { control.addSourceFromList (item); };
    panel.onPreviewItem = [this] (const SourceItem& item) { control.auditionSource (item); };
    panel.isItemPreviewing = [this] (const SourceItem& item) { return control.isAuditioning (item); };
    panel.getItemPeaks = [this] (const SourceItem& item) { return control.sourcePeaks (item, listPeakCount); };

    auto* shelf = candidateShelf();
    // The panel above is fully wired by now, so a page without this kind of shelf loses just the
    // shelf's own callbacks.
    if (shelf == nullptr)
        return;
    shelf->onInsert = [this] (const SourceItem& item) { control.addCandidateAsTrack (item); };
    shelf->onReplace = [this] (const SourceItem& item) { control.replaceWithCandidate (item); };
    shelf->onAudition = [this] (const SourceItem& item) { control.auditionSource (item); };
    shelf->isAuditioning = [this] (const SourceItem& item) { return control.isAuditioning (item); };
    shelf->onCancelGeneration = [this] {
        if (handOff.onCancelLabJob)
            handOff.onCancelLabJob();
    };
    shelf->peaksFor = [this] (const SourceItem& item) { return control.sourcePeaks (item, candidatePeakCount); };
}
} // namespace marrowick::lab
