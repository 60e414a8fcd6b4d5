#pragma once

#include "model/Project.h"

#include <cstdint>
#include <optional>

namespace marrowick::lab
{

// Edits of a clip's pitch/time settings, stored as its single processing descriptor. The audio
// itself is rendered elsewhere; these only store the settings and the clip length they imply.
// Each that fails answers its one sentence and leaves the project unchanged.

// The descriptor these edits write (a fresh processor id when the settings have none).
juce::var pitchTimeDescriptor (const PitchTimeSettings& settings);

// The clip's source range in whole notes at the given tempo of the source, snapped to a tick of
// 1/1920 whole note when it lies within 1e-7 of one.
double sourceLengthInWholeNotes (const Project& project, const Clip& clip, double sourceBpm);

[[nodiscard]] juce::Result setPitchTime (Project& project, const juce::String& clipId, PitchTimeSettings settings);
[[nodiscard]] juce::Result clearPitchTime (Project& project, const juce::String& clipId);
[[nodiscard]] juce::Result setClipReverse (Project& project, const juce::String& clipId, bool reverse);
[[nodiscard]] juce::Result stretchClip (Project& project, const juce::String& clipId, PitchTimeSettings settings,
                                        int64_t lengthFrames);
[[nodiscard]] juce::Result stretchClipToLength (Project& project, const juce::String& clipId, int64_t lengthFrames);
[[nodiscard]] juce::Result setFollowTempo (Project& project, const juce::String& clipId, std::optional<double> sourceBpm,
                                           bool follow);
[[nodiscard]] juce::Result fitClipToBars (Project& project, const juce::String& clipId, double bars);

// Whether a length ratio lies in the stretch range of 50 to 200 % (bounds 0.499999999 and
// 2.000000001, so rounding of the lengths never refuses the bounds themselves).
bool isWithinStretchRange (double ratio);

// The whole number nearest to 100 x ratio (halves to even) as text, saturated to the 64-bit
// range so that an absurd request still reads as a number.
juce::String stretchPercentText (double ratio);

// The clip's duration relative to its source length at the project rate.
double stretchRatio (const Project& project, const Clip& clip);

} // namespace marrowick::lab
