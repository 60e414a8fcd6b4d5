#pragma once

#include "model/CrossfadeReconciliation.h"
#include "model/Project.h"

#include <cstdint>
#include <vector>

namespace marrowick::lab
{

// Where a range may go on a track: clips may overlap only partially, and a partial overlap is a
// crossfade.
enum PlacementOutcome : int
{
    placementFree = 0,
    placementCrossfade = 1,
    placementRefused = 2
};

// Where a range may go, and on a refusal the sentence that says why.
struct [[nodiscard]] PlacementCheck
{
    PlacementOutcome outcome = placementFree;
    juce::String refusal;
};

// Tests [start, end) against the track's clips other than the ignored one.
PlacementCheck checkPlacement (const Track& track, const juce::String& ignoredClipId, int64_t start, int64_t end);

bool clipOverlapsOthers (const Track& track, const juce::String& ignoredClipId, int64_t start, int64_t end);

[[nodiscard]] juce::Result moveClip (Project& project, const juce::String& clipId, const juce::String& targetTrackId,
                                     int64_t newStartFrame);

[[nodiscard]] juce::Result moveClips (Project& project, const std::vector<juce::String>& clipIds, int64_t frameDelta,
                                      int trackDelta);

// Replaces the clip with the edited copy of the same id (same track, same list position).
[[nodiscard]] juce::Result commitClip (Project& project, const Clip& edited);

// Places clipboard copies; a copy whose spot is taken or whose track does not exist goes to a new
// track. Never fails; gives the new clip ids.
std::vector<juce::String> pasteClips (Project& project, const std::vector<ClipCopy>& copies,
                                      int baseTrackIndex, int64_t baseStartFrame);

bool removeClip (Project& project, const juce::String& clipId);
bool deleteTrack (Project& project, const juce::String& trackId);

int64_t selectionEndFrame (const Project& project, const std::vector<juce::String>& clipIds);
int selectionTopTrackIndex (const Project& project, const std::vector<juce::String>& clipIds);

// A project holding only the listed clips (for rendering or bouncing a selection), with a render
// range over them.
Project subsetForSelection (const Project& source, const std::vector<juce::String>& clipIds, bool keepMaster);

} // namespace marrowick::lab
