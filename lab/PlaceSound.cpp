/*
 * Puts a sound into the project as a clip, on the wanted track or a new one. Both placeSound and
 * replaceClipWithResult go through placeResult, which edits a copy and commits it as its last
 * step, so an empty clip id means nothing was placed. placeSound then updates selection, focus and
 * view before it records the edit. replaceClipWithResult changes the project itself before
 * placing, so it keeps a snapshot to put back.
 */
#include "lab/PlaceSound.h"

#include "model/ClipPlacement.h"
#include "model/CrossfadeReconciliation.h"
#include "model/ProjectOperations.h"
#include "core/FrameArithmetic.h"
#include "model/ProjectQueries.h"

namespace marrowick::lab
{
juce::String placeResult (Project& project, const Asset& asset, const juce::String& trackId, int64_t startFrame,
                          const juce::String& name)
{
    // Everything happens on a copy that replaces the project only once it validates.
    Project work = project;
    if (findAsset (work, asset.sha256) == nullptr)
        work.assets.push_back (asset);
    // Looked up again after the push_back, so the reference points into the copy's own list. When
    // the asset was already listed, the stored entry's frames and rate count, not the argument's.
    const auto& owned = *findAsset (work, asset.sha256);
    if (owned.frames < 1)
        return {};
    // The span on the timeline is in project frames: 44100 frames at 44100 Hz take 48000 frames in
    // a 48000 Hz project.
    const auto length = convertFrames (owned.frames, owned.sampleRate, work.projectSampleRate);
    const auto start = std::max<int64_t> (startFrame, 0);

    Track* track = trackId.isNotEmpty() ? findTrack (work, trackId) : nullptr;
    auto outcome = placementFree;
    if (track != nullptr)
        outcome = checkPlacement (*track, {}, start, start + length).outcome;
    // A fresh track has nothing to overlap, hence free. An outcome that is neither free nor
    // refused keeps the track and takes the overlapping branch below.
    if (track == nullptr || outcome == placementRefused)
    {
        track = &addTrack (work, name);
        outcome = placementFree;
    }

    juce::String clipId;
    if (outcome == placementFree)
    {
        Clip added;
        if (! addClipFromAsset (work, owned, track->trackId, start, &added))
            return {};
        clipId = added.clipId;
    }
    else
    {
        // Built by hand with the overlap left in, for the commit to resolve. Source frames count
        // at the asset's rate, timeline frames at the project's.
        Clip clip;
        clip.clipId = juce::Uuid().toDashedString();
        clip.assetSha256 = owned.sha256;
        clip.fadeCurve = "linear";
        clip.timelineStartFrame = start;
        clip.timelineDurationFrames = length;
        clip.sourceInFrame = 0;
        clip.sourceOutFrame = owned.frames;
        clipId = clip.clipId;
        track->clips.push_back (std::move (clip));
    }

    // Resolves the partial overlaps into crossfades and validates; a refusal leaves the project as it was.
    if (commitWorkCopy (project, work, nullptr).failed())
        return {};
    return clipId;
}

juce::String replaceClipWithResult (Project& project, const juce::String& clipId, const Asset& asset, juce::String& error)
{
    const Track* holder = nullptr;
    const auto* clip = findClip (project, clipId, &holder);
    if (clip == nullptr || holder == nullptr)
    {
        error = "That clip no longer exists.";
        return {};
    }
    // The snapshot, id, name and start are copied before the removal, because holder and clip
    // point into the project and may dangle afterwards.
    const Project before = project;
    const auto trackId = holder->trackId;
    const auto trackName = holder->name;
    const auto start = clip->timelineStartFrame;
    if (! removeClip (project, clipId))
    {
        project = before;
        error = "The clip could not be replaced.";
        return {};
    }
    const auto placed = placeResult (project, asset, trackId, start, trackName + " AI");
    // placeResult undoes only its own work; the old clip is already gone by then, so the snapshot
    // must bring it back.
    if (placed.isEmpty())
    {
        project = before;
        error = "The result could not be placed.";
    }
    return placed;
}

juce::String placedSoundName (const Asset& asset, const SourceItem& item)
{
    auto name = item.title;
    if (name.isEmpty() && asset.kind == "render")
    {
        // A render without a stored revision yields void here and falls through to the file name.
        const auto revision = asset.extraProvenance.value().getProperty ("projectRevision", juce::var());
        if (! revision.isVoid())
            name = "Bounce r" + revision.toString();
    }
    if (name.isEmpty())
        name = item.file.getFileNameWithoutExtension().replaceCharacters ("_-", "  ");
    return name;
}

bool placeSound (LabEditCycle& cycle, const Asset& asset, const SourceItem& item, const juce::String& trackId,
                 int64_t startFrame, const std::function<void()>& zoomToFit)
{
    auto& project = cycle.project();
    const auto clipId = placeResult (project, asset, trackId, startFrame, placedSoundName (asset, item));
    if (clipId.isEmpty())
    {
        cycle.setStatus ("The sound could not be placed.", StatusKind::error);
        return false;
    }
    project.uiState.selectedClipIds = { clipId };
    // The track is looked up by clip id only now, since placing may have put the clip on a new
    // track.
    const Track* holder = nullptr;
    if (findClip (project, clipId, &holder) != nullptr)
    {
        cycle.focusedTrackId = holder->trackId;
        if (project.tracks.size() == 1 && project.tracks[0].clips.size() == 1 && zoomToFit)
            zoomToFit();
        if (cycle.hooks.scrollToTrack)
            cycle.hooks.scrollToTrack (trackIndex (project, holder->trackId));
    }
    cycle.commitEdit (true);
    return true;
}
} // namespace marrowick::lab
