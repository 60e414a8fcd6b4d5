/*
 * Holds the current project and brings the engine, the controls and the pitch/time panel in line
 * after every change to it. Commits, history steps and project replacement share one order: change
 * the model or history first, then rebuild the mix, refresh the controls and let the panel
 * re-read. Refusals and empty history steps end early with just a status message.
 */
#include "lab/LabEditCycle.h"

#include "model/ProjectQueries.h"

namespace marrowick::lab
{
// Members are initialised in declaration order, and the clock is declared after history and
// status, so both have taken c before it is moved from.
LabEditCycle::LabEditCycle (LabEngine& e, MillisecondClock c)
    : history (c), status (c), engine (e), clock (std::move (c))
{
}

void LabEditCycle::adoptProject (Project project, const juce::File& projectFolder, DecodedAssetMap decodedMedia)
{
    // Background jobs keep the number they started with; once it differs, they can tell that their
    // result belongs to a replaced project.
    ++projectGeneration;
    current = std::move (project);
    folder = projectFolder;
    media = std::move (decodedMedia);
    // The id belonged to the previous project's tracks.
    focusedTrackId = {};
    history.reset (current);
    history.markSaved();
    status.clear();
    rebuildEngineGraph();
    refreshControls();
    if (hooks.rereadPitchTime)
        hooks.rereadPitchTime (true);
}

void LabEditCycle::commitEdit (bool record)
{
    if (record)
        history.record (current);
    rebuildEngineGraph();
    refreshControls();
    if (hooks.rereadPitchTime)
        hooks.rereadPitchTime (false);
}

void LabEditCycle::undo()
{
    afterHistoryStep (history.undo (current), "Undone", "Nothing to undo.");
}

void LabEditCycle::redo()
{
    afterHistoryStep (history.redo (current), "Redone", "Nothing to redo.");
}

void LabEditCycle::afterHistoryStep (bool moved, const juce::String& done, const juce::String& nothing)
{
    if (! moved)
    {
        // Nothing changed, so the playing mix and the views are left alone.
        setStatus (nothing, StatusKind::information);
        return;
    }
    rebuildEngineGraph();
    refreshControls();
    // The step may have changed or removed the clip on show, so the panel drops it first; a plain
    // commit passes false and keeps it.
    if (hooks.rereadPitchTime)
        hooks.rereadPitchTime (true);
    setStatus (done, StatusKind::information);
}

void LabEditCycle::rebuildEngineGraph()
{
    lastMix = buildMixSnapshot (current, media, &nodeCache, false);
    lastMixMediaCount = media.size();
    engine.setSnapshot (lastMix);
    // The engine loops only when on and the range is a real one.
    const bool loopOn = loopEnabled (current) && current.renderRange.has_value();
    // Without a range loopOn is already false, so the other branch switches looping off.
    if (current.renderRange.has_value())
        engine.setLoop (current.renderRange->startFrame, current.renderRange->endFrame, loopOn);
    else
        engine.setLoop (0, 0, loopOn);
    if (hooks.syncViewSettings)
        hooks.syncViewSettings();
}

void LabEditCycle::refreshControls()
{
    if (hooks.refreshControls)
        hooks.refreshControls();
}

juce::Result LabEditCycle::refused (const juce::Result& result)
{
    if (result.failed())
        setStatus (result.getErrorMessage(), StatusKind::error);
    return result;
}

juce::Result LabEditCycle::commitOrRefuse (const juce::Result& result)
{
    // A refusal returns before commitEdit, so it leaves no undo step and causes no rebuild.
    if (refused (result).failed())
        return result;
    commitEdit (true);
    return juce::Result::ok();
}

const Clip* LabEditCycle::selectedClip (const Track** trackOut) const
{
    const auto& selection = current.uiState.selectedClipIds;
    if (selection.empty())
        return nullptr;
    return findClip (current, selection.front(), trackOut);
}

const Track* LabEditCycle::focusedTrack() const
{
    // An empty id, or one whose track has been deleted, finds nothing here and falls through to
    // the selection.
    if (const auto* track = findTrack (current, focusedTrackId))
        return track;
    const Track* track = nullptr;
    return selectedClip (&track) != nullptr ? track : nullptr;
}

juce::String LabEditCycle::focusedTrackIdText() const
{
    const auto* track = focusedTrack();
    return track != nullptr ? track->trackId : juce::String();
}
} // namespace marrowick::lab
