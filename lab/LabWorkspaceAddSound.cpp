// The ADD SOUND panel's showing and its FILES chooser.
#include "lab/LabWorkspace.h"

namespace marrowick::lab
{
void LabWorkspace::showSourcePanel()
{
    auto& panel = *sourcePanelView;
    panel.syncFromProject (cycle.project());
    panel.showFirstTab();
    panel.resized();
    panel.repaint();
    panel.setVisible (true);
    panel.toFront (false);
    relayout();
}

void LabWorkspace::chooseSoundsToAdd()
{
    juce::Component::SafePointer<LabWorkspace> page (this);
    soundFiles->chooseSoundFiles ([page] (const juce::Array<juce::File>& files) {
        if (page == nullptr || files.isEmpty())
            return;
        juce::StringArray paths;
        for (const auto& f : files)
            paths.add (f.getFullPathName());
        page->sourcePanelView->setVisible (false);
        page->control.addSoundPaths (paths, {}, page->engine.position());
    });
}
} // namespace marrowick::lab
