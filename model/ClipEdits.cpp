/*
 * Changes the extent, fades, gain and curve of clips, and moves or replaces them on the timeline.
 * A trim or split turns a timeline position into a source frame, moves an edge of the source
 * window there and derives the duration from the new window, so the result can land beside the
 * asked frame. Edits that touch several clips work on a copy of the project and hand it to
 * commitWorkCopy with the sentence for a refusal. The larger edits are built from the smaller: a
 * crossfade move trims two clips, and replacing under splits, trims and removes.
 */
#include "model/ClipEdits.h"

#include "model/ClipPlacement.h"
#include "model/ProjectOperations.h"
#include "model/EditRefusal.h"
#include "core/FrameArithmetic.h"
#include "model/ProjectQueries.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{

namespace
{
// The shortest source window an edit leaves, in source frames (and a split piece's minimum
// length in timeline frames).
constexpr int64_t minimumWindow = 16;

// A missing asset counts as 0 frames long, so moveSourceOut then refuses any window that starts at
// 0 or later.
int64_t assetFrames (const Project& project, const Clip& clip)
{
    const auto* asset = findAsset (project, clip.assetSha256);
    return asset != nullptr ? asset->frames : 0;
}

// Moves one edge of the clip's source window; false when the window would leave the source or
// become shorter than the minimum.
bool moveSourceIn (Clip& clip, int64_t frame)
{
    // The edge is written before it is tested, so the caller must pass a copy and drop it on
    // false. With the out-edge at 1000, the in-edge may lie from 0 to 984.
    clip.sourceInFrame = frame;
    return frame >= 0 && frame <= clip.sourceOutFrame - minimumWindow;
}

bool moveSourceOut (const Project& project, Clip& clip, int64_t frame)
{
    clip.sourceOutFrame = frame;
    return frame <= assetFrames (project, clip) && frame >= clip.sourceInFrame + minimumWindow;
}

// Replaces the clip of the same id in place.
void putBack (Project& project, const Clip& clip)
{
    if (auto* stored = findClip (project, clip.clipId))
        *stored = clip;
}

// Removes every clip of that id from one track only.
void removeFromTrack (Project& project, const juce::String& trackId, const juce::String& clipId)
{
    // Erasing shifts the clips behind it, so pointers into this track's clips must not be used
    // afterwards.
    if (auto* track = findTrack (project, trackId))
        track->clips.erase (std::remove_if (track->clips.begin(), track->clips.end(),
                                            [&] (const Clip& clip) { return clip.clipId == clipId; }),
                            track->clips.end());
}
} // namespace

// Undoes the stretch first and converts the sample rate second. At a ratio of 2, 48000 timeline
// frames are 24000 unstretched project frames; with the project at 48000 Hz and the asset at 44100
// Hz that makes 22050 source frames.
int64_t timelineToSourceFrames (const Project& project, const Clip& clip, int64_t timelineFrames)
{
    auto m = timelineFrames;
    if (isPitchTimeActive (clip))
    {
        const auto settings = *pitchTimeSettings (clip);
        // A target length takes precedence over the stored ratio. The divisor is at least 1, so a
        // source length of 0 cannot divide by zero.
        const auto ratio = settings.targetFrames > 0
                             ? (double) settings.targetFrames
                                   / (double) std::max<int64_t> (1, clipSourceLengthInProjectFrames (project, clip))
                             : settings.timeRatio;
        // A ratio that is zero, negative or not finite is ignored and the count stays unstretched.
        if (ratio > 0.0 && std::isfinite (ratio))
            m = roundToFrames ((double) timelineFrames / ratio);
    }

    // No source is this long; the bound keeps the rate products inside 64 bits.
    constexpr int64_t farBeyondAnySource = int64_t { 1 } << 40;
    m = std::clamp (m, -farBeyondAnySource, farBeyondAnySource);

    const auto* asset = findAsset (project, clip.assetSha256);
    const int64_t p = project.projectSampleRate;
    // Without an asset the project rate stands in, so the count passes through unconverted.
    const int64_t a = asset != nullptr ? asset->sampleRate : p;
    if (p == a)
        return m;
    // Rounds to the nearest frame, halves away from zero. Integer division truncates towards zero,
    // so negative counts are negated, rounded and negated back: with p = 2 and a = 1, 1 gives 1
    // and -1 gives -1.
    return m >= 0 ? (m * a + p / 2) / p : -((p / 2 - a * m) / p);
}

namespace
{
// The clip trimmed at one timeline edge: the source edge under it moved to where `newFrame` falls,
// the processing re-derived and the duration set, the other timeline edge kept where it was. A
// reversed clip plays its source backwards, so its timeline end is the source's in-edge.
Outcome<Clip> trimmedCopy (const Project& project, const juce::String& clipId, int64_t newFrame, bool timelineEnd)
{
    const auto* clip = findClip (project, clipId);
    if (clip == nullptr)
        return Outcome<Clip>::failure ("Clip no longer exists.");
    // Both edges are measured from the clip's start. The distance is negative when the start is
    // pulled out to the left, which then uncovers more source.
    const auto s = timelineToSourceFrames (project, *clip, saturatingSubtract (newFrame, clip->timelineStartFrame));
    // In a reversed clip the timeline start plays the source's out-edge, so s counts down from
    // there: for a window of 1000 to 5000 and s = 500 the edge falls on 4500, played forwards on
    // 1500.
    const auto sourceFrame = isReversed (*clip) ? clip->sourceOutFrame - s : clip->sourceInFrame + s;
    auto edited = *clip;
    // The != works as an exclusive or: the end of a forward clip and the start of a reversed one
    // move the out-edge, the other two cases the in-edge.
    if (! (timelineEnd != isReversed (*clip) ? moveSourceOut (project, edited, sourceFrame) : moveSourceIn (edited, sourceFrame)))
        return Outcome<Clip>::failure (timelineEnd ? "Trim end is outside the source." : "Trim start is outside the source.");
    edited.timelineDurationFrames = rederiveProcessing (project, edited, *clip);
    // Trimming the start keeps the end: the start follows from the rounded duration.
    if (! timelineEnd)
        edited.timelineStartFrame = clipEndFrame (*clip) - edited.timelineDurationFrames;
    return Outcome<Clip>::success (std::move (edited));
}
} // namespace

juce::Result trimClipEnd (Project& project, const juce::String& clipId, int64_t newEndFrame)
{
    auto trimmed = trimmedCopy (project, clipId, newEndFrame, true);
    if (trimmed.failed())
        return refuse (trimmed.getErrorMessage());
    auto& edited = trimmed.value();
    // The fade at the trimmed edge is served first and the other gets what is left: fades of 600
    // in and 700 out on a clip cut to 1000 frames become 300 in and 700 out.
    edited.fadeOutFrames = std::min (edited.fadeOutFrames, edited.timelineDurationFrames);
    edited.fadeInFrames = std::min (edited.fadeInFrames, edited.timelineDurationFrames - edited.fadeOutFrames);
    return commitClip (project, edited);
}

juce::Result trimClipStart (Project& project, const juce::String& clipId, int64_t newStartFrame)
{
    auto trimmed = trimmedCopy (project, clipId, newStartFrame, false);
    if (trimmed.failed())
        return refuse (trimmed.getErrorMessage());
    auto& edited = trimmed.value();
    // The source may reach further back than the timeline does, so a start that passed the window
    // test can still be negative.
    if (edited.timelineStartFrame < 0)
        return refuse ("A clip cannot start before zero.");
    // Here the fade-in lies at the trimmed edge and goes first: 600 in and 700 out on 1000 frames
    // become 600 and 400.
    edited.fadeInFrames = std::min (edited.fadeInFrames, edited.timelineDurationFrames);
    edited.fadeOutFrames = std::min (edited.fadeOutFrames, edited.timelineDurationFrames - edited.fadeInFrames);
    return commitClip (project, edited);
}

Outcome<juce::String> splitClip (Project& project, const juce::String& clipId, int64_t splitFrame)
{
    using Split = Outcome<juce::String>;
    const auto* clip = findClip (project, clipId);
    if (clip == nullptr)
        return Split::failure ("Clip no longer exists.");
    // More than 16 timeline frames must remain on each side, so a clip from 0 to 1000 can be split
    // from 17 to 983.
    if (! (clip->timelineStartFrame + minimumWindow < splitFrame && splitFrame < clipEndFrame (*clip) - minimumWindow))
        return Split::failure ("Put the playhead inside the clip to split it.");

    const bool reversed = isReversed (*clip);
    const auto s = timelineToSourceFrames (project, *clip, splitFrame - clip->timelineStartFrame);
    const auto d = reversed ? clip->sourceOutFrame - s : clip->sourceInFrame + s;
    // The margin is tested again in source frames, because a stretched clip has fewer of them: at
    // a ratio of 4 and equal rates, a cut 40 timeline frames in is only 10 source frames from the
    // edge.
    if (! (clip->sourceInFrame + minimumWindow < d && d < clip->sourceOutFrame - minimumWindow))
        return Split::failure ("That split point is too close to the clip's edge.");

    auto left = *clip;
    copyProcessing (left, false);
    auto right = *clip;
    copyProcessing (right, true);
    right.clipId = juce::Uuid().toDashedString();

    // The new inner edges get no fade; the outer fades stay with the piece that holds them.
    left.fadeOutFrames = 0;
    right.fadeInFrames = 0;
    // Both windows share the border d. Reversed, the left piece plays the upper part of the
    // source: 1000 to 5000 cut at 4500 gives 4500 to 5000 on the left and 1000 to 4500 on the
    // right.
    if (reversed)
    {
        left.sourceInFrame = d;
        right.sourceOutFrame = d;
    }
    else
    {
        left.sourceOutFrame = d;
        right.sourceInFrame = d;
    }

    left.timelineDurationFrames = rederiveProcessing (project, left, *clip);
    // The right piece starts where the left one ends after rounding, not at splitFrame, so no gap
    // or overlap opens between them. The left duration must therefore be known first.
    right.timelineStartFrame = left.timelineStartFrame + left.timelineDurationFrames;
    right.timelineDurationFrames = rederiveProcessing (project, right, *clip);
    left.fadeInFrames = std::min (left.fadeInFrames, left.timelineDurationFrames);
    right.fadeOutFrames = std::min (right.fadeOutFrames, right.timelineDurationFrames);

    auto work = project;
    Track* track = nullptr;
    // Looked up in the copy to get the copy's track; a track pointer from the project would put
    // the new piece there before the commit.
    findClip (work, clipId, &track);
    putBack (work, left);
    track->clips.push_back (right);
    if (const auto committed = commitWorkCopy (project, work, "Split outside a crossfade: a piece would lie completely over the neighbouring clip.");
        committed.failed())
        return Split::failure (committed.getErrorMessage());
    return Split::success (right.clipId);
}

juce::Result setClipFades (Project& project, const juce::String& clipId, int64_t fadeInFrames,
                           int64_t fadeOutFrames)
{
    Track* track = nullptr;
    auto* clip = findClip (project, clipId, &track);
    if (clip == nullptr)
        return refuse ("Clip no longer exists.");
    // The subtraction avoids the overflow that adding two huge fades could cause. The fades may
    // meet but not cross: 400 and 600 fit into 1000 frames, 401 and 600 do not.
    if (fadeInFrames < 0 || fadeOutFrames < 0 || fadeInFrames > clip->timelineDurationFrames - fadeOutFrames)
        return refuse ("Fades cannot be longer than the clip.");

    // Only a changed value is refused, so a caller can pass the crossfade's present length and
    // still set the clip's other fade.
    for (const auto& crossfade : trackCrossfades (*track))
        if ((crossfade.secondClipId == clipId && fadeInFrames != clip->fadeInFrames)
            || (crossfade.firstClipId == clipId && fadeOutFrames != clip->fadeOutFrames))
            return refuse ("That fade is a crossfade: change its length by moving the clips or their edges, or drag its diamond.");

    clip->fadeInFrames = fadeInFrames;
    clip->fadeOutFrames = fadeOutFrames;
    return juce::Result::ok();
}

juce::Result setClipGain (Project& project, const juce::String& clipId, double gainDb)
{
    auto* clip = findClip (project, clipId);
    if (clip == nullptr)
        return refuse ("Clip no longer exists.");
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (! (gainDb >= -120.0 && gainDb <= 48.0))
        return refuse ("Clip gain is out of range.");
    clip->gainDb = gainDb;
    return juce::Result::ok();
}

juce::Result setCrossfadeCurve (Project& project, const juce::String& firstClipId, const juce::String& secondClipId,
                                const juce::String& curve)
{
    if (! isFadeCurveName (curve))
        return refuse ("Unknown crossfade curve.");
    auto* first = findClip (project, firstClipId);
    auto* second = findClip (project, secondClipId);
    // Both clips are looked up before either is written, so a missing one leaves the other's curve
    // as it was.
    if (first == nullptr || second == nullptr)
        return refuse ("Clip no longer exists.");
    first->fadeCurve = curve;
    second->fadeCurve = curve;
    return juce::Result::ok();
}

namespace
{
// The project with the outgoing clip's end and the incoming clip's start moved by the frames, each
// trimmed with the other out of the way, so only third clips can stop it (commitWorkCopy checks).
Outcome<Project> crossfadeEdgesMoved (const Project& project, const juce::String& firstClipId, const juce::String& secondClipId,
                                      int64_t frameDelta)
{
    // Both ids must exist: the results are dereferenced without a test, and moveCrossfade checks
    // them beforehand.
    const Track* firstTrack = nullptr;
    const Track* secondTrack = nullptr;
    const auto* first = findClip (project, firstClipId, &firstTrack);
    const auto* second = findClip (project, secondClipId, &secondTrack);

    // After one edge has moved, the overlap no longer equals the two fades, which
    // checkClipOverlaps does not accept. So each clip is trimmed in a copy of its own, without its
    // partner.
    auto outgoing = project;
    removeFromTrack (outgoing, firstTrack->trackId, secondClipId);
    if (const auto trimmed = trimClipEnd (outgoing, firstClipId, saturatingAdd (clipEndFrame (*first), frameDelta)); trimmed.failed())
        return Outcome<Project>::failure ("The outgoing clip cannot reach there: " + trimmed.getErrorMessage());

    auto incoming = project;
    removeFromTrack (incoming, secondTrack->trackId, firstClipId);
    if (const auto trimmed = trimClipStart (incoming, secondClipId, saturatingAdd (second->timelineStartFrame, frameDelta));
        trimmed.failed())
        return Outcome<Project>::failure ("The incoming clip cannot reach there: " + trimmed.getErrorMessage());

    // The trimmed clips go by id into a fresh copy, where the partners removed above are still
    // present and the order of clips is unchanged.
    auto work = project;
    putBack (work, *findClip (outgoing, firstClipId));
    putBack (work, *findClip (incoming, secondClipId));
    return Outcome<Project>::success (std::move (work));
}

// The length of the crossfade: an end at 5000 over a start at 4000 gives 1000. Both clips must
// exist.
int64_t overlapFrames (const Project& project, const juce::String& firstClipId, const juce::String& secondClipId)
{
    return clipEndFrame (*findClip (project, firstClipId)) - findClip (project, secondClipId)->timelineStartFrame;
}
} // namespace

juce::Result moveCrossfade (Project& project, const juce::String& firstClipId, const juce::String& secondClipId,
                            int64_t frameDelta)
{
    if (frameDelta == 0)
        return juce::Result::ok();
    if (findClip (project, firstClipId) == nullptr || findClip (project, secondClipId) == nullptr)
        return refuse ("Clip no longer exists.");

    auto asked = crossfadeEdgesMoved (project, firstClipId, secondClipId, frameDelta);
    if (asked.failed())
        return refuse (asked.getErrorMessage());
    // A trim lands on a source frame, so with a source at another rate an edge can miss the asked
    // frame by one or more: of the moves nearest the asked one, the first that keeps the length
    // exactly is taken.
    const auto length = overlapFrames (project, firstClipId, secondClipId);
    auto* chosen = &asked.value();
    // Keeps a better project alive after the loop, since `near` ends with its iteration while
    // `chosen` is still needed.
    std::optional<Project> nudged;
    // For a move of 100 this tries 99, 101, 98, 102 and so on to 92 and 108. The break leaves only
    // the inner loop; the outer one then stops because the chosen length matches. If none fits,
    // the asked move stays chosen.
    for (int64_t step = 1; step <= 8 && overlapFrames (*chosen, firstClipId, secondClipId) != length; ++step)
        for (const auto delta : { frameDelta - step, frameDelta + step })
        {
            // Not moving at all would keep the length exactly and so win over the move that was
            // asked for.
            if (delta == 0)
                continue;
            auto near = crossfadeEdgesMoved (project, firstClipId, secondClipId, delta);
            if (near.wasOk() && overlapFrames (near.value(), firstClipId, secondClipId) == length)
            {
                nudged = std::move (near.value());
                chosen = &*nudged;
                break;
            }
        }
    return commitWorkCopy (project, *chosen, "The crossfade cannot move there: it would overlap a third clip.");
}

juce::Result replaceUnder (Project& project, const juce::String& clipId, const juce::String& targetTrackId,
                           int64_t newStartFrame)
{
    const auto* clip = findClip (project, clipId);
    if (clip == nullptr || findTrack (project, targetTrackId) == nullptr)
        return refuse ("Clip or track no longer exists.");

    // Remembered from the unchanged project, so that the selection can be restored in the copy
    // after the clip was removed and placed again.
    auto& selection = project.uiState.selectedClipIds;
    const bool wasSelected = std::find (selection.begin(), selection.end(), clipId) != selection.end();
    auto placed = *clip;
    placed.timelineStartFrame = newStartFrame;
    const auto rangeStart = newStartFrame;
    const auto rangeEnd = clipEndFrame (placed);  // saturated

    // The clip is taken out first, or it would count as lying under itself when it moves a short
    // way along its own track.
    auto work = project;
    removeClip (work, clipId);

    // The ids are collected beforehand because the cuts below change the very list that is walked
    // here.
    std::vector<juce::String> underneath;
    // Touching is not overlapping: for a range of 1000 to 2000, clips that end at 1000 or start at
    // 2000 are left alone.
    for (const auto& other : findTrack (work, targetTrackId)->clips)
        if (other.timelineStartFrame < rangeEnd && rangeStart < clipEndFrame (other))
            underneath.push_back (other.clipId);

    const auto stepFailed = [&] (const juce::String& sentence) { return refuse ("Replace under failed: " + sentence); };
    for (const auto& id : underneath)
    {
        const auto* other = findClip (work, id);
        if (other == nullptr)
            continue;
        // Taken as values, because `other` points into the clips that the cuts below change.
        const auto b = other->timelineStartFrame;
        const auto c = clipEndFrame (*other);
        if (b < rangeStart && c > rangeEnd)
        {
            // A clip from 0 to 5000 over a range of 1000 to 2000 is cut at 1000, its right piece
            // is cut at 2000, and the middle goes. A cut within 16 frames of an edge is refused,
            // which ends the whole replacement with the project unchanged.
            const auto middle = splitClip (work, id, rangeStart);
            if (middle.failed())
                return stepFailed (middle.getErrorMessage());
            if (const auto tail = splitClip (work, middle.value(), rangeEnd); tail.failed())
                return stepFailed (tail.getErrorMessage());
            // A split leaves the id with the left piece, so after the second cut this id names
            // just the part inside the range.
            removeClip (work, middle.value());
        }
        else if (b < rangeStart)
        {
            if (const auto trimmed = trimClipEnd (work, id, rangeStart); trimmed.failed())
                return stepFailed (trimmed.getErrorMessage());
        }
        else if (c <= rangeEnd)
        {
            // The start is not before the range here, so the clip lies wholly inside it and
            // nothing of it remains.
            removeClip (work, id);
        }
        else if (const auto trimmed = trimClipStart (work, id, rangeEnd); trimmed.failed())
        {
            return stepFailed (trimmed.getErrorMessage());
        }
    }

    // Placed only after the room is made, with its id and settings kept and just the start
    // changed.
    findTrack (work, targetTrackId)->clips.push_back (placed);
    auto& workSelection = work.uiState.selectedClipIds;
    if (wasSelected && std::find (workSelection.begin(), workSelection.end(), clipId) == workSelection.end())
        workSelection.push_back (clipId);
    return commitWorkCopy (project, work, "Replace under could not make room exactly there.");
}

} // namespace marrowick::lab
