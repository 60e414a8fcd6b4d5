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

int64_t assetFrames (const Project& project, const Clip& clip)
{
    const auto* asset = findAsset (project, clip.assetSha256);
    return asset != nullptr ? asset->frames : 0;
}

// Moves one edge of the clip's source window; false when the window would leave the source or
// become shorter than the minimum.
bool moveSourceIn (Clip& clip, int64_t frame)
{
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
    if (auto* track = findTrack (project, trackId))
        track->clips.erase (std::remove_if (track->clips.begin(), track->clips.end(),
                                            [&] (const Clip& clip) { return clip.clipId == clipId; }),
                            track->clips.end());
}
} // namespace

int64_t timelineToSourceFrames (const Project& project, const Clip& clip, int64_t timelineFrames)
{
    auto m = timelineFrames;
    if (isPitchTimeActive (clip))
    {
        const auto settings = *pitchTimeSettings (clip);
        const auto ratio = settings.targetFrames > 0
                             ? (double) settings.targetFrames
                                   / (double) std::max<int64_t> (1, clipSourceLengthInProjectFrames (project, clip))
                             : settings.timeRatio;
        if (ratio > 0.0 && std::isfinite (ratio))
            m = roundToFrames ((double) timelineFrames / ratio);
    }

    // No source is this long; the bound keeps the rate products inside 64 bits.
    constexpr int64_t farBeyondAnySource = int64_t { 1 } << 40;
    m = std::clamp (m, -farBeyondAnySource, farBeyondAnySource);

    const auto* asset = findAsset (project, clip.assetSha256);
    const int64_t p = project.projectSampleRate;
    const int64_t a = asset != nullptr ? asset->sampleRate : p;
    if (p == a)
        return m;
    return m >= 0 ? (m * a + p / 2) / p : -((p / 2 - a * m) / p);
}

bool trimClipEnd (Project& project, const juce::String& clipId, int64_t newEndFrame, juce::String& error)
{
    const auto* clip = findClip (project, clipId);
    if (clip == nullptr)
        return refuse (error, "Clip no longer exists.");

    const auto s = timelineToSourceFrames (project, *clip, saturatingSubtract (newEndFrame, clip->timelineStartFrame));
    auto edited = *clip;
    // A reversed clip plays its source backwards, so its timeline end is the source's in-edge.
    if (! (isReversed (*clip) ? moveSourceIn (edited, clip->sourceOutFrame - s)
                              : moveSourceOut (project, edited, clip->sourceInFrame + s)))
        return refuse (error, "Trim end is outside the source.");

    const auto duration = rederiveProcessing (project, edited, *clip);
    edited.timelineDurationFrames = duration;
    edited.fadeOutFrames = std::min (edited.fadeOutFrames, duration);
    edited.fadeInFrames = std::min (edited.fadeInFrames, duration - edited.fadeOutFrames);
    return commitClip (project, edited, error);
}

bool trimClipStart (Project& project, const juce::String& clipId, int64_t newStartFrame, juce::String& error)
{
    const auto* clip = findClip (project, clipId);
    if (clip == nullptr)
        return refuse (error, "Clip no longer exists.");

    const auto s = timelineToSourceFrames (project, *clip, saturatingSubtract (newStartFrame, clip->timelineStartFrame));
    auto edited = *clip;
    if (! (isReversed (*clip) ? moveSourceOut (project, edited, clip->sourceOutFrame - s)
                              : moveSourceIn (edited, clip->sourceInFrame + s)))
        return refuse (error, "Trim start is outside the source.");

    const auto duration = rederiveProcessing (project, edited, *clip);
    edited.timelineDurationFrames = duration;
    // The end stays put; the start follows from the rounded duration.
    edited.timelineStartFrame = clipEndFrame (*clip) - duration;
    if (edited.timelineStartFrame < 0)
        return refuse (error, "A clip cannot start before zero.");
    edited.fadeInFrames = std::min (edited.fadeInFrames, duration);
    edited.fadeOutFrames = std::min (edited.fadeOutFrames, duration - edited.fadeInFrames);
    return commitClip (project, edited, error);
}

bool splitClip (Project& project, const juce::String& clipId, int64_t splitFrame,
                juce::String& rightClipId, juce::String& error)
{
    const auto* clip = findClip (project, clipId);
    if (clip == nullptr)
        return refuse (error, "Clip no longer exists.");
    if (! (clip->timelineStartFrame + minimumWindow < splitFrame && splitFrame < clipEndFrame (*clip) - minimumWindow))
        return refuse (error, "Put the playhead inside the clip to split it.");

    const bool reversed = isReversed (*clip);
    const auto s = timelineToSourceFrames (project, *clip, splitFrame - clip->timelineStartFrame);
    const auto d = reversed ? clip->sourceOutFrame - s : clip->sourceInFrame + s;
    if (! (clip->sourceInFrame + minimumWindow < d && d < clip->sourceOutFrame - minimumWindow))
        return refuse (error, "That split point is too close to the clip's edge.");

    auto left = *clip;
    copyProcessing (left, false);
    auto right = *clip;
    copyProcessing (right, true);
    right.clipId = juce::Uuid().toDashedString();

    left.fadeOutFrames = 0;
    right.fadeInFrames = 0;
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
    right.timelineStartFrame = left.timelineStartFrame + left.timelineDurationFrames;
    right.timelineDurationFrames = rederiveProcessing (project, right, *clip);
    left.fadeInFrames = std::min (left.fadeInFrames, left.timelineDurationFrames);
    right.fadeOutFrames = std::min (right.fadeOutFrames, right.timelineDurationFrames);

    auto work = project;
    Track* track = nullptr;
    findClip (work, clipId, &track);
    putBack (work, left);
    track->clips.push_back (right);
    if (! commitWorkCopy (project, work, "Split outside a crossfade: a piece would lie completely over the neighbouring clip.", error))
        return false;
    rightClipId = right.clipId;
    return true;
}

bool setClipFades (Project& project, const juce::String& clipId, int64_t fadeInFrames,
                   int64_t fadeOutFrames, juce::String& error)
{
    Track* track = nullptr;
    auto* clip = findClip (project, clipId, &track);
    if (clip == nullptr)
        return refuse (error, "Clip no longer exists.");
    if (fadeInFrames < 0 || fadeOutFrames < 0 || fadeInFrames > clip->timelineDurationFrames - fadeOutFrames)
        return refuse (error, "Fades cannot be longer than the clip.");

    for (const auto& crossfade : trackCrossfades (*track))
        if ((crossfade.secondClipId == clipId && fadeInFrames != clip->fadeInFrames)
            || (crossfade.firstClipId == clipId && fadeOutFrames != clip->fadeOutFrames))
            return refuse (error, "That fade is a crossfade: change its length by moving the clips or their edges, or drag its diamond.");

    clip->fadeInFrames = fadeInFrames;
    clip->fadeOutFrames = fadeOutFrames;
    return true;
}

bool setClipGain (Project& project, const juce::String& clipId, double gainDb, juce::String& error)
{
    auto* clip = findClip (project, clipId);
    if (clip == nullptr)
        return refuse (error, "Clip no longer exists.");
    if (! (gainDb >= -120.0 && gainDb <= 48.0))
        return refuse (error, "Clip gain is out of range.");
    clip->gainDb = gainDb;
    return true;
}

bool setCrossfadeCurve (Project& project, const juce::String& firstClipId, const juce::String& secondClipId,
                        const juce::String& curve, juce::String& error)
{
    if (! isFadeCurveName (curve))
        return refuse (error, "Unknown crossfade curve.");
    auto* first = findClip (project, firstClipId);
    auto* second = findClip (project, secondClipId);
    if (first == nullptr || second == nullptr)
        return refuse (error, "Clip no longer exists.");
    first->fadeCurve = curve;
    second->fadeCurve = curve;
    return true;
}

bool moveCrossfade (Project& project, const juce::String& firstClipId, const juce::String& secondClipId,
                    int64_t frameDelta, juce::String& error)
{
    if (frameDelta == 0)
        return true;

    const Track* firstTrack = nullptr;
    const Track* secondTrack = nullptr;
    const auto* first = findClip (project, firstClipId, &firstTrack);
    const auto* second = findClip (project, secondClipId, &secondTrack);
    if (first == nullptr || second == nullptr)
        return refuse (error, "Clip no longer exists.");

    const auto newEnd = saturatingAdd (clipEndFrame (*first), frameDelta);
    const auto newStart = saturatingAdd (second->timelineStartFrame, frameDelta);

    // Each clip is trimmed with the other out of the way, so only third clips can stop it.
    auto outgoing = project;
    removeFromTrack (outgoing, firstTrack->trackId, secondClipId);
    juce::String trimError;
    if (! trimClipEnd (outgoing, firstClipId, newEnd, trimError))
        return refuse (error, "The outgoing clip cannot reach there: " + trimError);

    auto incoming = project;
    removeFromTrack (incoming, secondTrack->trackId, firstClipId);
    if (! trimClipStart (incoming, secondClipId, newStart, trimError))
        return refuse (error, "The incoming clip cannot reach there: " + trimError);

    auto work = project;
    putBack (work, *findClip (outgoing, firstClipId));
    putBack (work, *findClip (incoming, secondClipId));
    return commitWorkCopy (project, work, "The crossfade cannot move there: it would overlap a third clip.", error);
}

bool replaceUnder (Project& project, const juce::String& clipId, const juce::String& targetTrackId,
                   int64_t newStartFrame, juce::String& error)
{
    const auto* clip = findClip (project, clipId);
    if (clip == nullptr || findTrack (project, targetTrackId) == nullptr)
        return refuse (error, "Clip or track no longer exists.");

    auto& selection = project.uiState.selectedClipIds;
    const bool wasSelected = std::find (selection.begin(), selection.end(), clipId) != selection.end();
    auto placed = *clip;
    placed.timelineStartFrame = newStartFrame;
    const auto rangeStart = newStartFrame;
    const auto rangeEnd = clipEndFrame (placed);  // saturated

    auto work = project;
    removeClip (work, clipId);

    std::vector<juce::String> underneath;
    for (const auto& other : findTrack (work, targetTrackId)->clips)
        if (other.timelineStartFrame < rangeEnd && rangeStart < clipEndFrame (other))
            underneath.push_back (other.clipId);

    const auto stepFailed = [&] (const juce::String& sentence) { return refuse (error, "Replace under failed: " + sentence); };
    for (const auto& id : underneath)
    {
        const auto* other = findClip (work, id);
        if (other == nullptr)
            continue;
        const auto b = other->timelineStartFrame;
        const auto c = clipEndFrame (*other);
        juce::String stepError;
        if (b < rangeStart && c > rangeEnd)
        {
            juce::String middleId, tailId;
            if (! splitClip (work, id, rangeStart, middleId, stepError) || ! splitClip (work, middleId, rangeEnd, tailId, stepError))
                return stepFailed (stepError);
            removeClip (work, middleId);
        }
        else if (b < rangeStart)
        {
            if (! trimClipEnd (work, id, rangeStart, stepError))
                return stepFailed (stepError);
        }
        else if (c <= rangeEnd)
        {
            removeClip (work, id);
        }
        else if (! trimClipStart (work, id, rangeEnd, stepError))
        {
            return stepFailed (stepError);
        }
    }

    findTrack (work, targetTrackId)->clips.push_back (placed);
    auto& workSelection = work.uiState.selectedClipIds;
    if (wasSelected && std::find (workSelection.begin(), workSelection.end(), clipId) == workSelection.end())
        workSelection.push_back (clipId);
    return commitWorkCopy (project, work, "Replace under could not make room exactly there.", error);
}

} // namespace marrowick::lab
