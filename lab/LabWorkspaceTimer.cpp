#include "lab/LabWorkspace.h"

#include "lab/ClipCommands.h"
#include "lab/ControlState.h"
#include "model/ProjectQueries.h"

namespace marrowick::lab
{
// Whether the page and each of its parents are visible and its window is not minimised. Whether
// the window is minimised is a round trip to the display, so the timer asks it on the first tick
// the page is visible and then on every tenth: the rest of the ticks only read the flags.
bool LabWorkspace::shownOnScreen()
{
    for (const juce::Component* c = this; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
        {
            ticksSinceWindowAsked = 0;
            return false;
        }
    if (ticksSinceWindowAsked++ % 10 == 0)
        windowOpen = isShowing();
    return windowOpen;
}

void LabWorkspace::timerCallback()
{
    const auto now = control.now();
    control.tick (now);
    cycle.playheadFrame = engine.position();
    // A page in a window on screen whose mode is not shown (BRAXEL or the Library) draws nothing:
    // only the journal cadence and the playhead go on. A page on no desktop is drawn into images,
    // and keeps its controls current.
    if (! shownOnScreen() && getTopLevelComponent()->isOnDesktop())
        return;

    // The message line repaints when its text changed or a confirmation just expired.
    const auto& status = cycle.status;
    const bool shown = messageShown (status.text(), status.isProblem(), status.changedAt(), now, cycle.history.hasUnsavedChanges());
    if (status.changedAt() != shownStatusStamp || shown != statusWasShown)
        repaint (placed.bottomBar);
    shownStatusStamp = status.changedAt();
    statusWasShown = shown;

    // The effect windows float above other programs only while this one is in front.
    effectWindowSet->keepAbove (juce::Process::isForegroundProcess());
    channelWindowSet->keepAbove (juce::Process::isForegroundProcess());

    mixerPanel->updateMeters (engine, mode == LabViewMode::mix);
    const bool active = mixerPanel->metersActive();
    if (mode == LabViewMode::edit && (active || active != lastMetersActive))
    {
        timelineView.repaint (0, 0, juce::roundToInt (timelineView.view.headerWidth()), timelineView.getHeight());
        repaint (placed.masterMeter.expanded (4));
    }
    lastMetersActive = active;

    if (juce::DragAndDropContainer::isDragAndDropActive() && sourcePanelView->isVisible()
        && ! sourcePanelView->getScreenBounds().contains (juce::Desktop::getMousePosition()))
        hideSourcePanelForDrag();

    const auto update = transportTick (shownTransport, engine.position(), engine.isPlaying(), projectEndFrame (cycle.project()));
    if (! update.changed)
        return;
    button (Button::play).setButtonText (update.playText);
    if (update.seekPosition.has_value())
        seek.setPosition (*update.seekPosition);
    if (update.followPlayhead)
        timelineView.followPlayhead (shownTransport.playheadFrame);
    timelineView.repaint();
    repaint (placed.transportReadout);
}

bool LabWorkspace::keyPressed (const juce::KeyPress& key)
{
    return handleWorkspaceKey (key);
}

bool LabWorkspace::handleWorkspaceKey (const juce::KeyPress& key)
{
    return handleKey (key, *this);
}

bool LabWorkspace::closeOverlay()
{
    if (! effectsBrowser->isVisible())
        return false;
    closeEffectsBrowser();
    return true;
}

bool LabWorkspace::hideSourcePanel()
{
    if (! sourcePanelView->isVisible())
        return false;
    sourcePanelView->setVisible (false);
    panelHiddenByDrag = false;
    return true;
}

void LabWorkspace::run (LabCommand command)
{
    cycle.playheadFrame = engine.position();
    const auto zoomBy = [this] (double factor) {
        timelineView.zoomAround (timelineView.view.pixelsPerSecond * factor, engine.position());
    };
    const auto seekAndShow = [this] (int64_t frame) {
        transportCommands.seekTo (frame);
        timelineView.followPlayhead (frame);
        timelineView.repaint();
    };
    switch (command)
    {
        case LabCommand::escape: break;
        case LabCommand::selectAll: commands::selectAllClips (cycle); break;
        case LabCommand::copy: (void) commands::copyClips (cycle, clips); break;
        case LabCommand::cut: (void) commands::cutClips (cycle, clips); break;
        case LabCommand::duplicate: (void) commands::duplicateClips (cycle); break;
        case LabCommand::paste: control.paste(); break;
        case LabCommand::undo: cycle.undo(); break;
        case LabCommand::redo: cycle.redo(); break;
        case LabCommand::togglePlay: transportCommands.togglePlay(); break;
        case LabCommand::seekHome: seekAndShow (0); break;
        case LabCommand::seekEnd: seekAndShow (projectEndFrame (cycle.project())); break;
        case LabCommand::deleteSelection:
            if (! cycle.project().uiState.selectedClipIds.empty())
                commands::removeClips (cycle);
            break;
        case LabCommand::toggleEditMix: setViewMode (mode == LabViewMode::edit ? LabViewMode::mix : LabViewMode::edit); break;
        case LabCommand::zoomIn: zoomBy (1.25); break;
        case LabCommand::zoomOut: zoomBy (0.8); break;
        case LabCommand::split: (void) commands::splitAtPlayhead (cycle); break;
        case LabCommand::toggleLoop: transportCommands.toggleLoop(); break;
        case LabCommand::toggleInspector: toggleInspector(); break;
        case LabCommand::loopToSelection: transportCommands.loopToSelection(); break;
        case LabCommand::toggleChannelSettings:
            if (channelWindowSet->isShowing())
                closeChannelWindow();
            else
            {
                const auto track = cycle.focusedTrackIdText();
                actions.openChannelSettings (track.isNotEmpty() ? track : masterChannelId, {});
            }
            break;
        case LabCommand::save: saveProject(); break;
        case LabCommand::openProject: control.chooseProjectToOpen(); break;
        case LabCommand::exportChooser: chooseExportTarget(); break;
        case LabCommand::bounceSelection: control.rendering().bounceSelectionInPlace (false); break;
    }
}
} // namespace marrowick::lab
