/*
 * Takes dropped WAV files into the project and keeps the source panel out of the way during a
 * drag. Hiding it sets panelHiddenByDrag, and the end of the drag shows it again unless
 * keepPanelHidden is set or a file drop has cleared the flag.
 */
#include "lab/LabWorkspace.h"
#include "lab/TimelineDrops.h"

#include <utility>

namespace marrowick::lab
{
bool LabWorkspace::isInterestedInFileDrag (const juce::StringArray& files)
{
    return timeline::isWavFileList (files);
}

void LabWorkspace::filesDropped (const juce::StringArray& files, int, int)
{
    if (! isInterestedInFileDrag (files))
        return;
    panelHiddenByDrag = false;
    control.addSoundPaths (files, {}, engine.position());
}

void LabWorkspace::hideSourcePanelForDrag()
{
    sourcePanelView->setVisible (false);
    panelHiddenByDrag = true;
}

void LabWorkspace::dragOperationStarted (const juce::DragAndDropTarget::SourceDetails& details)
{
    keepPanelHidden = false;
    control.dragOut().dragStarted (details.description.toString());
}

void LabWorkspace::dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&)
{
    // The exchange clears the flag even when the panel stays hidden, so the next drag does not
    // inherit it.
    if (! std::exchange (panelHiddenByDrag, false) || keepPanelHidden)
        return;
    sourcePanelView->setVisible (true);
    sourcePanelView->toFront (false);
}
} // namespace marrowick::lab
