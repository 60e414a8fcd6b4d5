/*
 * Changes where clips sit on tracks while keeping one rule: clips may touch or partly overlap as a
 * crossfade, but none may cover another and three may not share a frame. Edits of a single clip
 * ask checkPlacement first, so a refusal has its exact sentence, while the group move leaves the
 * verdict to commitWorkCopy. Moves and commits change a copy of the project that replaces the
 * original only on success; pasting and removing work on the given project directly.
 */
#include "model/ClipPlacement.h"

#include "core/FrameArithmetic.h"
#include "model/ProjectOperations.h"
#include "model/ProjectQueries.h"

#include <algorithm>
#include <limits>
#include <map>

namespace marrowick::lab
{

namespace
{
constexpr const char* coverSentence = "That would cover a whole clip on this track. Only partial overlaps crossfade.";
constexpr const char* insideSentence = "That would lie completely inside a clip on this track. Only partial overlaps crossfade.";
constexpr const char* threeClipsSentence = "Three clips would overlap at once on this track.";

PlacementCheck refusePlacement (const char* sentence)
{
    return { placementRefused, sentence };
}

// Leaves the other ids in their order, and does nothing for an id that is not selected. removeClip
// and deleteTrack call it so that the selection keeps no id of a clip they took away.
void eraseFromSelection (Project& project, const juce::String& clipId)
{
    auto& selection = project.uiState.selectedClipIds;
    selection.erase (std::remove (selection.begin(), selection.end(), clipId), selection.end());
}

bool contains (const std::vector<juce::String>& ids, const juce::String& id)
{
    return std::find (ids.begin(), ids.end(), id) != ids.end();
}
} // namespace

// Both ranges are half-open, so a clip ending at 200 and a range starting at 200 only touch. Each
// clip that meets the range is sorted into cover, inside or partial, and the first refusal ends
// the search. For a clip at [100, 200), the range [50, 200) covers it, [100, 150) lies inside it
// and [150, 250) makes a crossfade. A caller testing an existing clip passes its id as the ignored
// one, or it would collide with its own old place.
PlacementCheck checkPlacement (const Track& track, const juce::String& ignoredClipId, int64_t start, int64_t end)
{
    bool crossfades = false;
    for (const auto& clip : track.clips)
    {
        if (clip.clipId == ignoredClipId)
            continue;
        const auto b = clip.timelineStartFrame;
        const auto c = clipEndFrame (clip);
        if (start >= c || b >= end)
            continue;

        if (b > start && end >= c)
            return refusePlacement (coverSentence);
        // With equal starts neither clip is the earlier one that fades out, so this is refused
        // whatever the ends are. The ends only pick the sentence; an identical range counts as
        // covering.
        if (b == start)
            return refusePlacement (end >= c ? coverSentence : insideSentence);
        if (b < start && end <= c)
            return refusePlacement (insideSentence);

        // Past the checks above the overlap is strictly partial: the clip either starts later and
        // outlasts the range, or starts earlier and ends before it.
        const auto overlapStart = std::max (start, b);
        const auto overlapEnd = std::min (end, c);
        // A third clip matters only where the two already overlap. With a clip at [100, 200) and
        // the range [150, 250) that part is [150, 200), so a third clip at [190, 300) is refused
        // and one at [200, 300) is not.
        for (const auto& third : track.clips)
        {
            if (&third == &clip || third.clipId == ignoredClipId)
                continue;
            if (third.timelineStartFrame < overlapEnd && clipEndFrame (third) > overlapStart)
                return refusePlacement (threeClipsSentence);
        }
        crossfades = true;
    }
    return { crossfades ? placementCrossfade : placementFree, {} };
}

// Reports an overlap of any kind, where checkPlacement also judges the kind. Touching ends do not
// count.
bool clipOverlapsOthers (const Track& track, const juce::String& ignoredClipId, int64_t start, int64_t end)
{
    for (const auto& clip : track.clips)
        if (clip.clipId != ignoredClipId && clip.timelineStartFrame < end && start < clipEndFrame (clip))
            return true;
    return false;
}

// The clip keeps its length. On its own track it also keeps its place in the list; on another
// track it goes to the end of the list.
juce::Result moveClip (Project& project, const juce::String& clipId, const juce::String& targetTrackId,
                       int64_t newStartFrame)
{
    const Track* sourceTrack = nullptr;
    const auto* clip = findClip (project, clipId, &sourceTrack);
    const auto* targetTrack = findTrack (project, targetTrackId);
    if (clip == nullptr || targetTrack == nullptr)
        return juce::Result::fail ("Clip or track no longer exists.");
    if (newStartFrame < 0)
        return juce::Result::fail ("A clip cannot start before zero.");
    // Tested before the project is copied, so a refused position costs no copy. Ignoring the
    // clip's own id lets it shift by less than its length on its own track.
    if (const auto placed = checkPlacement (*targetTrack, clipId, newStartFrame, saturatingAdd (newStartFrame, clip->timelineDurationFrames));
        placed.outcome == placementRefused)
        return juce::Result::fail (placed.refusal);

    auto work = project;
    const auto sourceIndex = (size_t) trackIndex (project, sourceTrack->trackId);
    const auto targetIndex = (size_t) trackIndex (project, targetTrackId);
    auto& sourceClips = work.tracks[sourceIndex].clips;
    // The pointer leads into the project, not into the copy, so the place is measured against the
    // project's own list. The copy has the same order, so the number fits both.
    const auto position = (size_t) (clip - project.tracks[sourceIndex].clips.data());
    sourceClips[position].timelineStartFrame = newStartFrame;
    if (sourceIndex != targetIndex)
    {
        auto moved = sourceClips[position];
        sourceClips.erase (sourceClips.begin() + (std::ptrdiff_t) position);
        work.tracks[targetIndex].clips.push_back (std::move (moved));
    }
    return commitWorkCopy (project, work, nullptr);
}

// Moves the group as one: every clip is copied with its new start and track, then all are removed
// and put back. A clip can therefore land where another of the group stood. If one clip is
// missing, would start before zero or would leave the track list, nothing moves.
juce::Result moveClips (Project& project, const std::vector<juce::String>& clipIds, int64_t frameDelta,
                        int trackDelta)
{
    struct Moved
    {
        Clip clip;
        size_t targetIndex;
    };
    std::vector<Moved> moved;
    for (const auto& id : clipIds)
    {
        const Track* track = nullptr;
        const auto* clip = findClip (project, id, &track);
        if (clip == nullptr)
            return juce::Result::fail ("A selected clip no longer exists.");
        const auto start = saturatingAdd (clip->timelineStartFrame, frameDelta);
        if (start < 0)
            return juce::Result::fail ("Clips cannot start before zero.");
        // Widened to 64 bits so that the sum cannot wrap. From track 1, a delta of -2 gives -1 and
        // is refused.
        const auto target = (int64_t) trackIndex (project, track->trackId) + trackDelta;
        if (target < 0 || target >= (int64_t) project.tracks.size())
            return juce::Result::fail ("Not enough tracks for that move.");
        moved.push_back ({ *clip, (size_t) target });
        moved.back().clip.timelineStartFrame = start;
    }

    auto work = project;
    for (const auto& id : clipIds)
        removeClip (work, id);
    for (auto& entry : moved)
        work.tracks[entry.targetIndex].clips.push_back (std::move (entry.clip));
    // removeClip has dropped these ids from the copy's selection, so it is set again here, to
    // exactly the moved clips.
    work.uiState.selectedClipIds = clipIds;

    // No placement was tested on the way, so the whole new layout is judged here. The sentence
    // stands in for the validator's own, whatever that was.
    return commitWorkCopy (project, work,
                           "That position would put a clip over another, or three clips at once, on a track. "
                           "Only partial overlaps crossfade.");
}

// The new start and length are tested on the clip's present track, leaving out its stored version.
// The id must be unchanged, since it finds the place to overwrite.
juce::Result commitClip (Project& project, const Clip& edited)
{
    const Track* track = nullptr;
    const auto* clip = findClip (project, edited.clipId, &track);
    if (clip == nullptr)
        return juce::Result::fail ("Clip no longer exists.");
    if (const auto placed = checkPlacement (*track, edited.clipId, edited.timelineStartFrame, clipEndFrame (edited));
        placed.outcome == placementRefused)
        return juce::Result::fail (placed.refusal);

    auto work = project;
    const auto index = (size_t) trackIndex (project, track->trackId);
    const auto position = (size_t) (clip - track->clips.data());
    work.tracks[index].clips[position] = edited;
    return commitWorkCopy (project, work, nullptr);
}

// Each copy goes to the base frame and base track plus its own offsets, so the group keeps its
// shape where there is room. Clips enter the project at once, so a later copy is also tested
// against those pasted before it. Copies whose asset is not in the project are left out, so fewer
// ids than copies can come back.
std::vector<juce::String> pasteClips (Project& project, const std::vector<ClipCopy>& copies,
                                      int baseTrackIndex, int64_t baseStartFrame)
{
    // Taken before any change, because the reconciliation at the end must know which crossfades
    // existed already.
    const auto before = project;
    std::map<int64_t, juce::String> createdTracks;  // source track offset -> track made by this paste
    std::vector<juce::String> newIds;

    for (const auto& copy : copies)
    {
        if (findAsset (project, copy.clip.assetSha256) == nullptr)
            continue;

        auto clip = copy.clip;
        clip.clipId = juce::Uuid().toDashedString();
        copyProcessing (clip, true);
        // A base of 100 with an offset of -300 gives 0, not -200. The length stays, so the end is
        // worked out after this step.
        clip.timelineStartFrame = std::max<int64_t> (0, saturatingAdd (baseStartFrame, copy.startOffset));
        const auto end = clipEndFrame (clip);

        Track* target = nullptr;
        // A track already made for this offset goes before the existing one, so copies from one
        // source track stay together once one of them had to move aside.
        if (auto created = createdTracks.find (copy.trackOffset); created != createdTracks.end())
            target = findTrack (project, created->second);
        if (target == nullptr)
        {
            const auto index = (int64_t) baseTrackIndex + copy.trackOffset;
            if (index >= 0 && index < (int64_t) project.tracks.size())
                target = &project.tracks[(size_t) index];
        }
        // There is no target when the index falls outside the track list. If a track made earlier
        // refuses the copy too, another is made and takes over its entry in the map.
        if (target == nullptr || checkPlacement (*target, {}, clip.timelineStartFrame, end).outcome == placementRefused)
        {
            target = &addTrack (project, copy.sourceTrackName);
            createdTracks[copy.trackOffset] = target->trackId;
        }

        // Noted before the clip is moved from, after which its id can no longer be relied on.
        newIds.push_back (clip.clipId);
        target->clips.push_back (std::move (clip));
    }

    reconcileCrossfades (before, project);
    return newIds;
}

// Stops at the first track that holds the id. A neighbour's crossfade fades are not touched here;
// moveClips has them put right by its commit.
bool removeClip (Project& project, const juce::String& requestedId)
{
    // The caller's id may be a clip's own field: keep it while that clip is erased.
    const juce::String clipId = requestedId;
    for (auto& track : project.tracks)
    {
        auto& clips = track.clips;
        auto removed = std::remove_if (clips.begin(), clips.end(), [&] (const Clip& clip) { return clip.clipId == clipId; });
        if (removed == clips.end())
            continue;
        clips.erase (removed, clips.end());
        eraseFromSelection (project, clipId);
        return true;
    }
    return false;
}

bool deleteTrack (Project& project, const juce::String& trackId)
{
    const auto index = trackIndex (project, trackId);
    if (index < 0)
        return false;
    // The ids are read from the track's own clips, so this has to come before the track is erased.
    for (const auto& clip : project.tracks[(size_t) index].clips)
        eraseFromSelection (project, clip.clipId);
    project.tracks.erase (project.tracks.begin() + index);
    return true;
}

// Ids that match no clip are skipped; with no match at all the answer is 0.
int64_t selectionEndFrame (const Project& project, const std::vector<juce::String>& clipIds)
{
    int64_t end = 0;
    for (const auto& id : clipIds)
        if (const auto* clip = findClip (project, id))
            end = std::max (end, clipEndFrame (*clip));
    return end;
}

// Gives the smallest track index among the clips found, or -1 when none is found.
int selectionTopTrackIndex (const Project& project, const std::vector<juce::String>& clipIds)
{
    int top = -1;
    for (const auto& id : clipIds)
    {
        const Track* track = nullptr;
        if (findClip (project, id, &track) != nullptr)
        {
            const auto index = trackIndex (project, track->trackId);
            top = top < 0 ? index : std::min (top, index);
        }
    }
    return top;
}

// Copies the whole project and rebuilds only its track list, so other settings carry over unless
// reset below. Clips come over unchanged, including a fade that belonged to a crossfade with a
// clip left behind.
Project subsetForSelection (const Project& source, const std::vector<juce::String>& clipIds, bool keepMaster)
{
    auto subset = source;
    subset.tracks.clear();
    for (const auto& track : source.tracks)
    {
        // Starts from a default Track, so a field not copied here has its default value in the
        // subset. A new field that the subset needs must be added to this list.
        Track kept;
        kept.trackId = track.trackId;
        kept.name = track.name;
        kept.colorToken = track.colorToken;
        kept.gainDb = track.gainDb;
        kept.pan = track.pan;
        kept.inserts = track.inserts;
        kept.channelEq = track.channelEq;
        for (const auto& clip : track.clips)
            if (contains (clipIds, clip.clipId))
                kept.clips.push_back (clip);
        if (! kept.clips.empty())
            subset.tracks.push_back (std::move (kept));
    }

    if (! keepMaster)
    {
        subset.masterGainDb = 0.0;
        subset.masterInserts.clear();
        subset.masterEq = ChannelEq {};
    }

    // The range starts inverted, so the first clip found sets both ends; with none found it stays
    // inverted and is cleared. Clips at [100, 200) and [150, 400) give 100 to 400.
    int64_t first = std::numeric_limits<int64_t>::max();
    int64_t last = std::numeric_limits<int64_t>::min();
    for (const auto& id : clipIds)
        if (const auto* clip = findClip (source, id))
        {
            first = std::min (first, clip->timelineStartFrame);
            last = std::max (last, clipEndFrame (*clip));
        }
    if (first < last)  // a range is never empty
        subset.renderRange = RenderRange { first, last };
    else
        subset.renderRange.reset();
    return subset;
}

} // namespace marrowick::lab
