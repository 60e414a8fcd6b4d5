/*
 * Runs crossfade edits and clip placement through the edit cycle: the model makes the change, a
 * refusal returns before any commit, and a success commits once. Status sentences for a success
 * are set after that commit. Single-step edits work directly on the cycle's project, while
 * removing a crossfade takes two trims and so works on a copy first. Crossfades are computed from
 * the tracks, so a placement compares their count before and after to tell whether it made one.
 */
#include "lab/CrossfadeCommands.h"

#include "lab/LabTexts.h"
#include "model/ClipEdits.h"
#include "model/ClipPlacement.h"
#include "model/ProjectOperations.h"
#include "model/ProjectQueries.h"

namespace marrowick::lab::commands
{
namespace
{
void inform (LabEditCycle& cycle, const juce::String& sentence)
{
    cycle.setStatus (sentence, StatusKind::information);
}
} // namespace

size_t crossfadeCount (const Project& project)
{
    size_t n = 0;
    for (const auto& track : project.tracks)
        n += trackCrossfades (track).size();
    return n;
}

juce::Result setCrossfadeCurve (LabEditCycle& cycle, const juce::String& outgoingId, const juce::String& incomingId,
                                const juce::String& curve)
{
    // The lab:: prefix names the model's function, not this command of the same name.
    if (const auto set = cycle.refused (lab::setCrossfadeCurve (cycle.project(), outgoingId, incomingId, curve)); set.failed())
        return set;
    cycle.commitEdit (true);
    inform (cycle, "Crossfade curve: " + curveText (curve) + ". In v1 a clip's curve applies to all its fades.");
    return juce::Result::ok();
}

juce::Result removeCrossfade (LabEditCycle& cycle, const juce::String& outgoingId, const juce::String& incomingId)
{
    auto& project = cycle.project();
    const auto* outgoing = findClip (project, outgoingId);
    const auto* incoming = findClip (project, incomingId);
    // If either clip is gone there is nothing to remove: the result is ok, with no commit and no
    // status.
    if (outgoing == nullptr || incoming == nullptr)
        return juce::Result::ok();
    // Half the overlap, in whole frames: an incoming clip starting at 1000 under an outgoing one
    // ending at 1401 gives 1000 + 401 / 2 = 1200.
    const auto centre = incoming->timelineStartFrame + (clipEndFrame (*outgoing) - incoming->timelineStartFrame) / 2;
    // Both trims must succeed or neither may count. On the project itself, a refused second trim
    // would leave the outgoing clip already shortened and the change uncommitted.
    auto work = project;
    if (const auto trimmed = cycle.refused (trimClipEnd (work, outgoingId, centre)); trimmed.failed())
        return trimmed;
    if (const auto trimmed = cycle.refused (trimClipStart (work, incomingId, centre)); trimmed.failed())
        return trimmed;
    // This replaces the tracks and clips, so the outgoing and incoming pointers must not be used
    // from here on.
    project = std::move (work);
    cycle.commitEdit (true);
    inform (cycle, "Crossfade removed: the clips now meet at its centre. Ctrl+Z undoes.");
    return juce::Result::ok();
}

juce::Result moveCrossfade (LabEditCycle& cycle, const juce::String& outgoingId, const juce::String& incomingId,
                            int64_t frames)
{
    if (const auto moved = cycle.refused (lab::moveCrossfade (cycle.project(), outgoingId, incomingId, frames)); moved.failed())
    {
        cycle.refreshControls();
        return moved;
    }
    cycle.commitEdit (true);
    // The shift is signed: -2205 frames at 44100 are reported as -50 ms.
    const auto ms = (double) frames * 1000.0 / (double) cycle.project().projectSampleRate;
    inform (cycle, "Crossfade moved " + fixedText (ms, 1) + " ms; its length is kept.");
    return juce::Result::ok();
}

void reportNewCrossfade (LabEditCycle& cycle, size_t countBefore)
{
    const auto& project = cycle.project();
    // Only a higher total counts, so an edit that removes one crossfade and adds another sets no
    // sentence.
    if (crossfadeCount (project) <= countBefore)
        return;
    const Crossfade* newest = nullptr;
    // Holds copies, so the pointer chosen below outlives the loops. It is taken only once the
    // vector is complete, since push_back may reallocate.
    std::vector<Crossfade> all;
    for (const auto& track : project.tracks)
        for (const auto& crossfade : trackCrossfades (track))
            all.push_back (crossfade);
    for (const auto& crossfade : all)
        if (crossfade.lengthFrames > 0)
            newest = &crossfade;
    if (newest == nullptr)
        return;
    const auto* outgoing = findClip (project, newest->firstClipId);
    const auto curve = outgoing != nullptr ? outgoing->fadeCurve : juce::String ("equal-power");
    const auto ms = (double) newest->lengthFrames * 1000.0 / (double) project.projectSampleRate;
    inform (cycle, "Crossfaded " + fixedText (ms, 0) + " ms (" + curveText (curve)
                       + "). Drag the diamond to move it, its clip edges to change its length; right-click it for the curve. Ctrl+Z undoes.");
}

juce::Result placeClipOnTrack (LabEditCycle& cycle, const juce::String& clipId, const juce::String& trackId, int64_t frame)
{
    // Must be read before the move, which changes the project in place; afterwards the old count
    // is lost.
    const auto before = crossfadeCount (cycle.project());
    if (const auto moved = moveClip (cycle.project(), clipId, trackId, frame); moved.failed())
        return moved;  // no status yet: the choice menu asks first
    cycle.commitEdit (true);
    reportNewCrossfade (cycle, before);
    return juce::Result::ok();
}

juce::Result replaceUnderClip (LabEditCycle& cycle, const juce::String& clipId, const juce::String& trackId, int64_t frame)
{
    if (const auto replaced = cycle.refused (replaceUnder (cycle.project(), clipId, trackId, frame)); replaced.failed())
        return replaced;
    cycle.commitEdit (true);
    inform (cycle, "Replaced underneath: the clips below were trimmed or cut (originals untouched). Ctrl+Z undoes.");
    return juce::Result::ok();
}

juce::Result placeOnNewTrack (LabEditCycle& cycle, const juce::String& clipId, int64_t frame)
{
    auto& project = cycle.project();
    const Track* source = nullptr;
    if (findClip (project, clipId, &source) == nullptr)
        return cycle.refused (juce::Result::fail ("Clip or track no longer exists."));
    // Copied before addTrack, because growing the track list may leave the source pointer
    // dangling.
    const auto name = source->name;
    const auto newTrackId = addTrack (project, name).trackId;
    // On a refusal the new track stays until the next commit or undo.
    if (const auto moved = cycle.refused (moveClip (project, clipId, newTrackId, frame)); moved.failed())
        return moved;
    if (cycle.hooks.scrollToTrack)
        cycle.hooks.scrollToTrack (trackIndex (project, newTrackId));
    cycle.commitEdit (true);
    return juce::Result::ok();
}
} // namespace marrowick::lab::commands
