/*
 * Applies the clip commands to the project held by the LabEditCycle. An edit changes the project,
 * sets the selection where new clips appear or old ones go, and then ends in commitEdit or hands
 * its result to commitOrRefuse; commands that only select refresh the controls without a commit.
 * Pasting has two routes that meet in pasteNow: at once when the project already has the sounds,
 * or through a PasteJob from startPaste that finishPaste completes once the media have been
 * carried over. Commands that stretch, fit or follow the tempo call the renderPitchTime hook, if
 * set, before they commit.
 */
#include "lab/ClipCommands.h"

#include "lab/CrossfadeCommands.h"
#include "lab/FitToBars.h"
#include "lab/LabTexts.h"
#include "lab/TypedValues.h"
#include "core/FrameArithmetic.h"
#include "model/ClipEdits.h"
#include "model/ClipPlacement.h"
#include "model/CrossfadeReconciliation.h"
#include "model/PitchTimeEdits.h"
#include "model/ProjectOperations.h"
#include "model/ProjectQueries.h"

#include <algorithm>
#include <limits>

namespace marrowick::lab::commands
{
namespace
{
constexpr const char* playheadOutside = "Place the playhead inside the selected clip first (click the ruler or an empty spot on the track).";

// Shows the sentence and returns it as the failure, so a command can refuse in one statement and
// the caller gets the same words as the status line.
juce::Result problem (LabEditCycle& cycle, const juce::String& sentence)
{
    cycle.setStatus (sentence, StatusKind::error);
    return juce::Result::fail (sentence);
}

void inform (LabEditCycle& cycle, const juce::String& sentence)
{
    cycle.setStatus (sentence, StatusKind::information);
}

juce::String count (size_t n)
{
    return juce::String ((juce::int64) n);
}

// A reference to the live list in the project. Commands that replace or extend the selection while
// they still need the old ids take a copy first.
const std::vector<juce::String>& selection (const LabEditCycle& cycle)
{
    return cycle.project().uiState.selectedClipIds;
}

// Both ends are excluded: a clip from frame 100 to 200 accepts 101 to 199, so a cut here leaves no
// empty part.
bool strictlyInside (const Clip& clip, int64_t frame)
{
    return clip.timelineStartFrame < frame && frame < clipEndFrame (clip);
}

// The primary selected clip when the playhead lies strictly inside it.
const Clip* clipAroundPlayhead (const LabEditCycle& cycle)
{
    const auto* clip = cycle.selectedClip();
    return clip != nullptr && strictlyInside (*clip, cycle.playheadFrame) ? clip : nullptr;
}

// Ids without a clip are skipped. The largest int64_t marks "none found" and becomes 0, so it does
// not reach the caller as a position.
int64_t earliestStart (const Project& project, const std::vector<juce::String>& clipIds)
{
    auto earliest = std::numeric_limits<int64_t>::max();
    for (const auto& id : clipIds)
        if (const auto* clip = findClip (project, id))
            earliest = std::min (earliest, clip->timelineStartFrame);
    return earliest == std::numeric_limits<int64_t>::max() ? 0 : earliest;
}

// The shared last step of both paste routes. A negative frame or track index is raised to 0, and
// the clips are converted from the rate they were copied at to the project's before they are
// placed. The pasted clips replace the selection.
juce::Result pasteNow (LabEditCycle& cycle, const std::vector<ClipCopy>& clips, int32_t copiedAtRate, int trackIndex,
                       int64_t frame)
{
    const auto at = std::max<int64_t> (frame, 0);
    const auto ids = lab::pasteClips (cycle.project(), clipsAtProjectRate (clips, copiedAtRate, cycle.project()),
                                      std::max (trackIndex, 0), at);
    cycle.project().uiState.selectedClipIds = ids;
    cycle.commitEdit (true);
    inform (cycle, "Pasted " + count (ids.size()) + " clip(s) at " + timeText (cycle.project(), at)
                       + ". Partial overlaps crossfade; covered spots went to new tracks.");
    return juce::Result::ok();
}
} // namespace

juce::Result copyClips (LabEditCycle& cycle, LabClipboard& clipboard)
{
    if (selection (cycle).empty())
        return problem (cycle, "Select clips to copy.");
    clipboard.copy (cycle.project(), cycle.projectFolder(), selection (cycle));
    inform (cycle, "Copied " + count (clipboard.size()) + " clip(s). Ctrl+V pastes at the playhead.");
    return juce::Result::ok();
}

// The copy has to come first, because deleteClips clears the selection it reads. Its result can be
// ignored: the only refusal is an empty selection, already ruled out here. Its "Copied" status is
// replaced by the "Cut" one.
juce::Result cutClips (LabEditCycle& cycle, LabClipboard& clipboard)
{
    if (selection (cycle).empty())
        return problem (cycle, "Select clips to cut.");
    (void) copyClips (cycle, clipboard);
    deleteClips (cycle, "Cut");
    return juce::Result::ok();
}

juce::Result duplicateClips (LabEditCycle& cycle)
{
    const auto ids = selection (cycle);
    if (ids.empty())
        return problem (cycle, "Select clips to duplicate.");
    auto& project = cycle.project();
    // The copyClips called here works on the project and is not the command above, so the
    // clipboard keeps what it held. The end of the selection is the paste position.
    const auto created = lab::pasteClips (project, copyClips (project, ids), selectionTopTrackIndex (project, ids),
                                          selectionEndFrame (project, ids));
    project.uiState.selectedClipIds = created;
    cycle.commitEdit (true);
    inform (cycle, "Duplicated " + count (created.size()) + " clip(s) right after the selection.");
    return juce::Result::ok();
}

juce::Result moveOrDuplicateClips (LabEditCycle& cycle, const std::vector<juce::String>& clipIds, int64_t frameDelta,
                                   int trackDelta, bool duplicate)
{
    auto& project = cycle.project();
    if (duplicate)
    {
        // The group is placed by its earliest clip: with starts at 1000 and 5000 and a delta of
        // 500, the paste position is 1500. The saturating sum keeps an extreme drag from
        // overflowing.
        const auto created = lab::pasteClips (project, copyClips (project, clipIds),
                                              selectionTopTrackIndex (project, clipIds) + trackDelta,
                                              saturatingAdd (earliestStart (project, clipIds), frameDelta));
        project.uiState.selectedClipIds = created;
        cycle.commitEdit (true);
        inform (cycle, "Duplicated " + count (created.size()) + " clip(s). Taken spots went to new tracks.");
        return juce::Result::ok();
    }
    return cycle.commitOrRefuse (moveClips (project, clipIds, frameDelta, trackDelta));
}

// The verb opens the status sentence, such as "Cut" from cutClips. With nothing selected there is
// neither a commit nor a new status.
void deleteClips (LabEditCycle& cycle, const juce::String& verb)
{
    const auto ids = selection (cycle);
    if (ids.empty())
        return;
    auto& project = cycle.project();
    // A full copy of the state before the removal, which reconcileCrossfades needs to compare with
    // the result.
    const auto before = project;
    size_t removed = 0;
    for (const auto& id : ids)
        removed += removeClip (project, id) ? 1 : 0;
    // A crossfade whose partner went away leaves no crossfade-length fade behind.
    reconcileCrossfades (before, project);
    // The removed ids must not stay selected when the edit is committed.
    project.uiState.selectedClipIds.clear();
    cycle.commitEdit (true);
    inform (cycle, verb + " " + count (removed) + " clip(s). Media stays in the project; Ctrl+Z brings them back.");
}

// Splits those selected clips that the playhead lies strictly inside and passes over the others.
// One successful split makes the command succeed; a refusal is shown only when no clip was split,
// and then it is the last one met.
juce::Result splitAtPlayhead (LabEditCycle& cycle)
{
    auto& project = cycle.project();
    const auto playhead = cycle.playheadFrame;
    const auto ids = selection (cycle);
    std::vector<juce::String> created;
    juce::String lastRefusal;
    for (const auto& id : ids)
    {
        // Looked up afresh for each id, since an earlier split may have changed the clip lists and
        // left older pointers invalid.
        const auto* clip = findClip (project, id);
        if (clip == nullptr || ! strictlyInside (*clip, playhead))
            continue;
        auto split = splitClip (project, id, playhead);
        if (split.failed())
            lastRefusal = split.getErrorMessage();
        else
            created.push_back (split.value());
    }
    if (created.empty())
        return problem (cycle, lastRefusal.isNotEmpty() ? lastRefusal : juce::String ("Select a clip under the playhead to split it."));

    // The original ids stay selected and the new parts join them, so both sides of each cut are
    // selected afterwards.
    auto& selected = project.uiState.selectedClipIds;
    selected.insert (selected.end(), created.begin(), created.end());
    cycle.commitEdit (true);
    inform (cycle, "Split " + count (created.size()) + (created.size() == 1 ? " clip" : " clips") + " at " + timeText (project, playhead));
    return juce::Result::ok();
}

// Works on the named clip, whatever the selection or the playhead. A frame on the clip's edge is
// refused like one outside it.
juce::Result splitAt (LabEditCycle& cycle, const juce::String& clipId, int64_t frame)
{
    auto& project = cycle.project();
    const auto* clip = findClip (project, clipId);
    if (clip == nullptr || ! strictlyInside (*clip, frame))
        return problem (cycle, "Alt-click inside a clip to split it there.");
    auto split = splitClip (project, clipId, frame);
    if (split.failed())
        return problem (cycle, split.getErrorMessage());
    project.uiState.selectedClipIds.push_back (split.value());
    cycle.commitEdit (true);
    inform (cycle, "Split at " + positionText (project, frame) + " (Alt-click; Ctrl+Z undoes it).");
    return juce::Result::ok();
}

// Brings the whole selection to one direction: if any clip still runs forward, all are reversed,
// and only a selection that is reversed throughout turns forward. With one of three clips
// reversed, the first run reverses all three and the second turns all three forward.
juce::Result reverseClips (LabEditCycle& cycle)
{
    const auto ids = selection (cycle);
    if (ids.empty())
        return juce::Result::ok();
    auto& project = cycle.project();
    // One decision for the whole selection, taken before anything changes.
    const bool reverse = std::any_of (ids.begin(), ids.end(), [&] (const juce::String& id)
                                      {
                                          const auto* clip = findClip (project, id);
                                          return clip == nullptr || ! isReversed (*clip);
                                      });
    // The changes are made on a copy, so a refusal at the third clip does not leave the first two
    // changed in the project.
    auto work = project;
    for (const auto& id : ids)
        if (const auto changed = setClipReverse (work, id, reverse); changed.failed())
            return problem (cycle, changed.getErrorMessage());
    project = std::move (work);
    cycle.commitEdit (true);
    inform (cycle, juce::String (reverse ? "Reversed " : "Forward again: ") + count (ids.size())
                       + " clip(s). The source audio is not changed.");
    return juce::Result::ok();
}

juce::Result stretchClip (LabEditCycle& cycle, const juce::String& clipId, int64_t lengthFrames)
{
    auto& project = cycle.project();
    if (const auto stretched = stretchClipToLength (project, clipId, lengthFrames); stretched.failed())
    {
        problem (cycle, stretched.getErrorMessage());
        // The refused length may still show in the controls; the refresh brings back the clip's
        // own.
        cycle.refreshControls();
        return stretched;
    }
    if (cycle.hooks.renderPitchTime)
        cycle.hooks.renderPitchTime (clipId);
    cycle.commitEdit (true);
    // Found again after the commit instead of relying on an older pointer. A ratio of 1.5 reads as
    // "150.0 %".
    const auto* clip = findClip (project, clipId);
    inform (cycle, "Stretched to " + fixedText (stretchRatio (project, *clip) * 100.0, 1) + " % (" + timeText (project, lengthFrames)
                       + "), pitch kept. Rendering in the background; Ctrl+Z undoes.");
    return juce::Result::ok();
}

// Both texts are read before either fade is set, so an unreadable fade-out does not leave a new
// fade-in behind. Without a selected clip nothing happens and the result is ok.
juce::Result applyTypedFades (LabEditCycle& cycle, const juce::String& fadeInText, const juce::String& fadeOutText)
{
    const auto* clip = cycle.selectedClip();
    if (clip == nullptr)
        return juce::Result::ok();
    const auto refuseTyped = [&] (const juce::String& sentence)
    {
        auto result = problem (cycle, sentence);
        cycle.refreshControls();  // the boxes show the clip's values again
        return result;
    };
    const auto rate = cycle.project().projectSampleRate;
    auto fadeIn = typedFadeFrames (fadeInText, rate, clip->timelineDurationFrames);
    if (fadeIn.failed())
        return refuseTyped (fadeIn.getErrorMessage());
    auto fadeOut = typedFadeFrames (fadeOutText, rate, clip->timelineDurationFrames);
    if (fadeOut.failed())
        return refuseTyped (fadeOut.getErrorMessage());
    // Unchanged values are not committed, which avoids an edit that does nothing. The refresh
    // still replaces what was typed with the clip's own text.
    if (fadeIn.value() == clip->fadeInFrames && fadeOut.value() == clip->fadeOutFrames)
    {
        cycle.refreshControls();
        return juce::Result::ok();
    }
    if (const auto set = setClipFades (cycle.project(), clip->clipId, fadeIn.value(), fadeOut.value()); set.failed())
        return refuseTyped (set.getErrorMessage());
    cycle.commitEdit (true);
    return juce::Result::ok();
}

juce::Result fadeToPlayhead (LabEditCycle& cycle, bool fadeIn)
{
    const auto* clip = clipAroundPlayhead (cycle);
    if (clip == nullptr)
        return problem (cycle, playheadOutside);
    const auto playhead = cycle.playheadFrame;
    // The other fade keeps its length. For a clip from 1000 to 5000 with the playhead at 2000, a
    // fade-in gets 1000 frames and a fade-out 3000.
    const auto in = fadeIn ? playhead - clip->timelineStartFrame : clip->fadeInFrames;
    const auto out = fadeIn ? clip->fadeOutFrames : clipEndFrame (*clip) - playhead;
    return cycle.commitOrRefuse (setClipFades (cycle.project(), clip->clipId, in, out));
}

juce::Result trimToPlayhead (LabEditCycle& cycle, bool start)
{
    const auto* clip = clipAroundPlayhead (cycle);
    if (clip == nullptr)
        return problem (cycle, playheadOutside);
    // A copy of the id, so the trim does not read it from the very clip it is changing.
    const auto id = clip->clipId;
    const auto playhead = cycle.playheadFrame;
    return cycle.commitOrRefuse (start ? trimClipStart (cycle.project(), id, playhead) : trimClipEnd (cycle.project(), id, playhead));
}

juce::Result trimEdge (LabEditCycle& cycle, const juce::String& clipId, bool startEdge, int64_t frame)
{
    // Counted before the trim, so that reportNewCrossfade can tell whether the moved edge created
    // one. It runs only after an accepted trim, which leaves a refusal's message standing.
    const auto before = crossfadeCount (cycle.project());
    const auto trimmed = cycle.commitOrRefuse (startEdge ? trimClipStart (cycle.project(), clipId, frame)
                                                         : trimClipEnd (cycle.project(), clipId, frame));
    if (trimmed.wasOk())
        reportNewCrossfade (cycle, before);
    return trimmed;
}

// Choice 0 picks the nearest entry of fitBarChoices and 1 to its size name the entries in order,
// so choice 3 is index 2. That is why a choice equal to the size is still valid. An unknown clip,
// a choice out of range or no nearest entry ends quietly with ok.
juce::Result fitToBars (LabEditCycle& cycle, const juce::String& clipId, int choice)
{
    auto& project = cycle.project();
    const auto* clip = findClip (project, clipId);
    if (clip == nullptr || choice < 0 || choice > (int) fitBarChoices.size())
        return juce::Result::ok();
    size_t index = 0;
    if (choice == 0)
    {
        const auto nearest = nearestFitChoice (fitRatios (project, *clip));
        if (! nearest.has_value())
            return juce::Result::ok();
        index = *nearest;
    }
    else
    {
        index = (size_t) choice - 1;
    }
    if (const auto fitted = cycle.refused (fitClipToBars (project, clipId, fitBarChoices[index])); fitted.failed())
        return fitted;
    if (cycle.hooks.renderPitchTime)
        cycle.hooks.renderPitchTime (clipId);
    cycle.commitEdit (true);
    // Read again after the commit, so that the sentence reports the ratio and source tempo the
    // clip ended up with.
    const auto* fitted = findClip (project, clipId);
    const auto settings = pitchTimeSettings (*fitted).value_or (PitchTimeSettings {});
    inform (cycle, "Fitted to " + fitBarLabel (index) + " (" + fixedText (stretchRatio (project, *fitted) * 100.0, 1)
                       + " %), pitch kept. It now follows the tempo (source " + fixedText (settings.sourceBpm, 2) + " BPM).");
    return juce::Result::ok();
}

// Switching off ignores the typed tempo and passes on the clip's own source tempo if it is above
// zero, otherwise none. Switching on takes its source from followTempoSource, which gets the typed
// tempo, and names the origin in the status when there is one.
juce::Result setFollowTempo (LabEditCycle& cycle, const juce::String& clipId, bool on, std::optional<double> typedTempo)
{
    auto& project = cycle.project();
    const auto* clip = findClip (project, clipId);
    if (clip == nullptr)
        return juce::Result::ok();

    if (! on)
    {
        std::optional<double> own;
        if (const auto settings = pitchTimeSettings (*clip); settings.has_value() && settings->sourceBpm > 0.0)
            own = settings->sourceBpm;
        // The lab:: prefix is needed: without it, the name would find this command first instead
        // of the project function.
        if (const auto set = cycle.refused (lab::setFollowTempo (project, clipId, own, false)); set.failed())
            return set;
        if (cycle.hooks.renderPitchTime)
            cycle.hooks.renderPitchTime (clipId);
        cycle.commitEdit (true);
        inform (cycle, "Follow tempo off: the clip keeps its current length.");
        return juce::Result::ok();
    }

    const auto source = followTempoSource (project, *clip, typedTempo);
    const auto bpm = source.has_value() ? std::optional<double> (source->bpm) : std::nullopt;
    if (const auto set = cycle.refused (lab::setFollowTempo (project, clipId, bpm, true)); set.failed())
        return set;
    if (cycle.hooks.renderPitchTime)
        cycle.hooks.renderPitchTime (clipId);
    cycle.commitEdit (true);
    const auto* following = findClip (project, clipId);
    inform (cycle, "Follows the tempo: source " + fixedText (source->bpm, 2) + " BPM"
                       + (source->origin.isNotEmpty() ? " (" + source->origin + ")" : juce::String())
                       + ", now " + fixedText (stretchRatio (project, *following) * 100.0, 1) + " %, pitch kept.");
    return juce::Result::ok();
}

void selectAllClips (LabEditCycle& cycle)
{
    std::vector<juce::String> all;
    for (const auto& track : cycle.project().tracks)
        for (const auto& clip : track.clips)
            all.push_back (clip.clipId);
    cycle.project().uiState.selectedClipIds = std::move (all);
    cycle.refreshControls();
}

// An empty id just clears the selection. The focused track follows the clip when one is found and
// otherwise stays as it was.
void selectClip (LabEditCycle& cycle, const juce::String& clipId)
{
    auto& selected = cycle.project().uiState.selectedClipIds;
    selected.clear();
    if (clipId.isNotEmpty())
        selected.push_back (clipId);
    const Track* track = nullptr;
    if (cycle.selectedClip (&track) != nullptr)
        cycle.focusedTrackId = track->trackId;
    cycle.refreshControls();
}

// Moves only the track focus; the selected clips are left alone. An unknown id is ignored.
void selectTrack (LabEditCycle& cycle, const juce::String& trackId)
{
    if (findTrack (cycle.project(), trackId) == nullptr)
        return;
    cycle.focusedTrackId = trackId;
    cycle.refreshControls();
}

// The ids are taken over in the order given, without a check that the clips exist.
void setSelection (LabEditCycle& cycle, const std::vector<juce::String>& clipIds)
{
    cycle.project().uiState.selectedClipIds = clipIds;
    const Track* track = nullptr;
    if (cycle.selectedClip (&track) != nullptr)
        cycle.focusedTrackId = track->trackId;
    cycle.refreshControls();
}

// Ends in one of three ways: a failed result, a finished paste, or a job. With a job nothing has
// been pasted yet; the caller has the missing sounds carried over and then calls finishPaste.
PasteStart startPaste (LabEditCycle& cycle, const LabClipboard& clipboard, int trackIndex, int64_t frame)
{
    PasteStart start;
    if (clipboard.isEmpty())
    {
        start.result = problem (cycle, "Nothing to paste: copy clips first (Ctrl+C).");
        return start;
    }
    auto missing = clipboard.assetsMissingFrom (cycle.project());
    if (missing.empty())
    {
        start.result = pasteNow (cycle, clipboard.clips(), clipboard.sampleRate(), trackIndex, frame);
        return start;
    }

    // The sounds join this project's folder, so it needs one (a new project gets its package now).
    if (cycle.projectFolder() == juce::File()
        && ! (cycle.hooks.ensureProjectFolder && cycle.hooks.ensureProjectFolder()))
    {
        // The hook may already have reported its own problem, which is kept; the general sentence
        // only fills in when no problem is showing. The returned failure repeats whichever one
        // stands.
        if (! cycle.status.isProblem())
            cycle.setStatus ("Save the project first: pasted sounds are copied into its folder.", StatusKind::error);
        start.result = juce::Result::fail (cycle.status.text());
        return start;
    }
    // The folder is read only now because the hook may just have created it. The job carries the
    // clips, their rate and the target, so finishPaste needs no clipboard, and the generation lets
    // it recognise a job that is out of date.
    start.job = PasteJob { clipboard.clips(), clipboard.sampleRate(), std::move (missing), cycle.projectFolder(),
                           cycle.project().projectSampleRate,
                           trackIndex, frame, cycle.generation() };
    inform (cycle, "Copying the sounds of the copied clips into this project...");
    return start;
}

juce::Result finishPaste (LabEditCycle& cycle, const PasteJob& job, const CarriedMedia& carried)
{
    // The generation has changed since the job was made, so the paste is dropped without a message
    // and counts as ok.
    if (job.generation != cycle.generation())
        return juce::Result::ok();
    if (carried.result.failed())
        return problem (cycle, carried.result.getErrorMessage());
    auto& project = cycle.project();
    // Assets are matched by their hash, so a sound that reached the project in the meantime is not
    // listed twice.
    for (const auto& asset : carried.assets)
        if (findAsset (project, asset.sha256) == nullptr)
            project.assets.push_back (asset);
    // The audio has to be in place before pasteNow commits clips that refer to it.
    for (const auto& [sha, audio] : carried.media)
        cycle.media[sha] = audio;
    // The position comes from the job, so the clips land where the paste was asked for even if the
    // playhead has moved since.
    return pasteNow (cycle, job.clips, job.copiedAtRate, job.trackIndex, job.frame);
}
} // namespace marrowick::lab::commands
