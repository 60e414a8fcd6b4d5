#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::lab
{
// The rate the Library takes renders at.
inline constexpr int libraryCopyRate = 44100;

// Converts a render (one or two channels are kept) to a 44100 Hz WAV of 32-bit float samples at
// `target`, floor(frames / (source rate / 44100)) frames long, with the project's band-limited
// resampler. An existing target is kept when it already reads as that copy (44100 Hz, the
// channels and the length expected); anything else there is replaced. The copy is written beside
// the target and moved there only when complete, so a failed or interrupted conversion never
// leaves a file a later call would take for a finished copy.
[[nodiscard]] juce::Result writeResampledCopy44k (const juce::File& sourceRender, const juce::File& target);

namespace copy_text
{
inline constexpr const char* unreadable = "The render could not be read.";
inline constexpr const char* notWritten = "The 44.1 kHz copy could not be written.";
} // namespace copy_text
} // namespace marrowick::lab
