#pragma once

#include "lab/LabEditCycle.h"

namespace marrowick::lab::commands
{
// The LAB's commands on crossfades (the partial overlaps of two clips on a track, which the model
// computes) and the placement of a clip that may overlap others.

size_t crossfadeCount (const Project& project);

juce::Result setCrossfadeCurve (LabEditCycle& cycle, const juce::String& outgoingId, const juce::String& incomingId,
                                const juce::String& curve);
// The clips then meet at the crossfade's centre (rounded toward the incoming clip's start).
juce::Result removeCrossfade (LabEditCycle& cycle, const juce::String& outgoingId, const juce::String& incomingId);
// The diamond drag: the crossfade moves and keeps its length. A refusal refreshes the controls so
// the timeline drops its preview.
juce::Result moveCrossfade (LabEditCycle& cycle, const juce::String& outgoingId, const juce::String& incomingId,
                            int64_t frames);
// Names the newest crossfade when the edit just made added one.
void reportNewCrossfade (LabEditCycle& cycle, size_t countBefore);

// A single clip dragged to a track and frame. On a refusal nothing changes and the result holds
// the model's sentence: the workspace then offers the overlap choice menu.
juce::Result placeClipOnTrack (LabEditCycle& cycle, const juce::String& clipId, const juce::String& trackId, int64_t frame);
// The overlap choice menu's items 3 and 1.
juce::Result replaceUnderClip (LabEditCycle& cycle, const juce::String& clipId, const juce::String& trackId, int64_t frame);
juce::Result placeOnNewTrack (LabEditCycle& cycle, const juce::String& clipId, int64_t frame);
} // namespace marrowick::lab::commands
