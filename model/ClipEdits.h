#pragma once

#include "model/Project.h"

#include <cstdint>

namespace marrowick::lab
{

// Edits of one clip's extent and sound. Trims and splits keep the audio where it is on the
// timeline and move the clip's window into its source, respecting reversed and stretched clips.
// Each answers false with one sentence and leaves the project unchanged.

// A timeline frame count of the clip (may be negative) as a count of source frames, through the
// clip's stretch and the two sample rates.
int64_t timelineToSourceFrames (const Project& project, const Clip& clip, int64_t timelineFrames);

bool trimClipEnd (Project& project, const juce::String& clipId, int64_t newEndFrame, juce::String& error);
bool trimClipStart (Project& project, const juce::String& clipId, int64_t newStartFrame, juce::String& error);

// The left piece keeps the clip's id; the right piece's new id is written to `rightClipId`.
bool splitClip (Project& project, const juce::String& clipId, int64_t splitFrame,
                juce::String& rightClipId, juce::String& error);

bool setClipFades (Project& project, const juce::String& clipId, int64_t fadeInFrames,
                   int64_t fadeOutFrames, juce::String& error);
bool setClipGain (Project& project, const juce::String& clipId, double gainDb, juce::String& error);
bool setCrossfadeCurve (Project& project, const juce::String& firstClipId, const juce::String& secondClipId,
                        const juce::String& curve, juce::String& error);

// Moves both edges of a crossfade by the same amount, so that it keeps its length.
bool moveCrossfade (Project& project, const juce::String& firstClipId, const juce::String& secondClipId,
                    int64_t frameDelta, juce::String& error);

// Places the clip at the spot and cuts away whatever lies under it on the target track.
bool replaceUnder (Project& project, const juce::String& clipId, const juce::String& targetTrackId,
                   int64_t newStartFrame, juce::String& error);

} // namespace marrowick::lab
