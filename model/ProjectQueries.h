#pragma once

#include "model/Project.h"

#include <optional>

namespace marrowick::lab
{

// Lookups into a project. Pointers stay valid until the list they point into changes; nullptr
// means none. Ids and names compare exactly.

const Track* findTrack (const Project& project, const juce::String& trackId);
Track* findTrack (Project& project, const juce::String& trackId);
int trackIndex (const Project& project, const juce::String& trackId);

// Searches the tracks in order, each track's clips in order; trackOut (optional) gets the holder.
const Clip* findClip (const Project& project, const juce::String& clipId, const Track** trackOut = nullptr);
Clip* findClip (Project& project, const juce::String& clipId, Track** trackOut = nullptr);

const Asset* findAsset (const Project& project, const juce::String& sha256);

// "MASTER" gives the master bus; any other id a track's; nullptr when no such track.
const ChannelEq* channelEq (const Project& project, const juce::String& channelId);
ChannelEq* channelEq (Project& project, const juce::String& channelId);
const std::vector<InsertSlot>* insertChain (const Project& project, const juce::String& channelId);
std::vector<InsertSlot>* insertChain (Project& project, const juce::String& channelId);

struct InsertLocation
{
    const InsertSlot* slot = nullptr;
    juce::String channelId;  // "MASTER" or the track's id
    int index = -1;          // position in its chain
};

// The master chain is searched first, then the tracks in order.
std::optional<InsertLocation> findInsert (const Project& project, const juce::String& instanceId);
InsertSlot* findInsert (Project& project, const juce::String& instanceId, std::vector<InsertSlot>** chainOut = nullptr);

// The stored value of a catalogue parameter of the slot's effect; 0 when the kind or id is unknown
// or too few values are stored.
float parameterValue (const InsertSlot& slot, const juce::String& parameterId);

// Where the clip ends on the timeline (start + duration, saturated to the 64-bit range).
int64_t clipEndFrame (const Clip& clip);
int64_t projectEndFrame (const Project& project);
int64_t clipSourceLengthInProjectFrames (const Project& project, const Clip& clip);
bool hasMixerProcessing (const Project& project);
bool loopEnabled (const Project& project);
juce::String uniqueTrackName (const Project& project, const juce::String& requested);

// Partial overlaps of the track's clips, sorted by start.
std::vector<Crossfade> trackCrossfades (const Track& track);

// Clip processing.
std::optional<PitchTimeSettings> pitchTimeSettings (const Clip& clip);
bool isPitchTimeActive (const Clip& clip);
bool isReversed (const Clip& clip);
juce::String clipAudioSha256 (const Clip& clip);
int64_t processedLengthFrames (const Project& project, const Clip& clip, const PitchTimeSettings& settings);
// The same with the clip's asset already looked up (nullptr when it is missing).
int64_t processedLengthFrames (const Asset* asset, int32_t projectSampleRate, const Clip& clip, const PitchTimeSettings& settings);

// Text tests (frame-rate conversion is core's convertFrames, core/FrameArithmetic.h).
bool isUuidText (const juce::String& text);
std::optional<double> bpmFromName (const juce::String& name);

// Nearest integer (halves away from zero), saturated to the 64-bit range; NaN gives 0.
int64_t roundToFrames (double value);

} // namespace marrowick::lab
