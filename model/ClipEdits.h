#pragma once

#include "core/Outcome.h"
#include "model/Project.h"

#include <cstdint>

namespace marrowick::lab
{

// Edits of one clip's extent and sound. Trims and splits keep the audio where it is on the
// timeline and move the clip's window into its source, respecting reversed and stretched clips.
// Each that fails answers its one sentence and leaves the project unchanged.

// A timeline frame count of the clip (may be negative) as a count of source frames, through the
// clip's stretch and the two sample rates.
int64_t timelineToSourceFrames (const Project& project, const Clip& clip, int64_t timelineFrames);

[[nodiscard]] juce::Result trimClipEnd (Project& project, const juce::String& clipId, int64_t newEndFrame);
[[nodiscard]] juce::Result trimClipStart (Project& project, const juce::String& clipId, int64_t newStartFrame);

// The left piece keeps the clip's id; the right piece's new id comes back.
Outcome<juce::String> splitClip (Project& project, const juce::String& clipId, int64_t splitFrame);

[[nodiscard]] juce::Result setClipFades (Project& project, const juce::String& clipId, int64_t fadeInFrames,
                                         int64_t fadeOutFrames);
[[nodiscard]] juce::Result setClipGain (Project& project, const juce::String& clipId, double gainDb);
[[nodiscard]] juce::Result setCrossfadeCurve (Project& project, const juce::String& firstClipId, const juce::String& secondClipId,
                                              const juce::String& curve);

// Moves both edges of a crossfade by the same amount, so that it keeps its length.
[[nodiscard]] juce::Result moveCrossfade (Project& project, const juce::String& firstClipId, const juce::String& secondClipId,
                                          int64_t frameDelta);

// Places the clip at the spot and cuts away whatever lies under it on the target track.
[[nodiscard]] juce::Result replaceUnder (Project& project, const juce::String& clipId, const juce::String& targetTrackId,
                                         int64_t newStartFrame);

} // namespace marrowick::lab
