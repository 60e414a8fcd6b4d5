#pragma once

#include "model/Project.h"

#include <cstdint>
#include <vector>

namespace marrowick::lab
{

// Operations that create content in a project or derive it from what is there. They change the
// project in place and keep its invariants by their own checks; on failure nothing has changed.

// Appends a track with a unique name derived from the request and the next colour of the table.
// The reference stays valid until the track list changes.
Track& addTrack (Project& project, const juce::String& requestedName);

// Appends a clip that plays the whole asset at the start frame. Refused (false, no message) when
// the track or the asset is missing, the asset is empty, the start is negative or the new clip
// would touch any clip of the track: this never forms a crossfade.
bool addClipFromAsset (Project& project, const Asset& asset, const juce::String& trackId,
                       int64_t startFrame, Clip* addedClip = nullptr);

// Inserts a new effect with its default parameters at the position (appends for a position
// outside 0..size) of the channel's chain ("MASTER" or a track id).
[[nodiscard]] juce::Result addInsert (Project& project, const juce::String& channelId, const juce::String& kind,
                                      int position, InsertSlot* addedSlot);

// Clipboard copies of the listed clips, each with its own processing descriptor and its offsets
// relative to the topmost track and the earliest start among them.
std::vector<ClipCopy> copyClips (const Project& project, const std::vector<juce::String>& clipIds);

// Gives a duplicated clip a processing descriptor of its own (optionally with a new processor id),
// so that it no longer shares the JSON objects of the clip it came from.
void copyProcessing (Clip& clip, bool newProcessorId);

// After a trim or split changed the clip's source range: re-derives its pitch/time descriptor
// when processing is active or bypassed (target length scaled with the source, render result
// cleared, bypass kept) and gives the new timeline duration, which the caller stores. The clip's
// asset must be in the project.
int64_t rederiveProcessing (const Project& project, Clip& changed, const Clip& before);

// Forgets the rendered audio the settings name (cache key, content id, frames and channels).
void clearProcessedAudio (PitchTimeSettings& settings);

// The settings pitch/time edits start from: the clip's own or the defaults, with no render result
// and not bypassed.
PitchTimeSettings pitchTimeEditBase (const Clip& clip);

} // namespace marrowick::lab
