#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <vector>

namespace marrowick::lab
{
// `count` values: part i of the samples (i * length / count up to (i + 1) * length / count) gives
// the largest absolute sample over all channels, capped at 1; empty parts give 0.
std::vector<float> reducePeaks (const juce::AudioBuffer<float>& samples, int count);

// The same read from a WAV file, on a worker: `count` zeros for a missing, unreadable or empty file.
std::vector<float> readSourcePeaks (const juce::File& wav, int count);

// Values the shelf tiles and list rows paint.
inline constexpr int candidatePeakCount = 32;
inline constexpr int listPeakCount = 24;
} // namespace marrowick::lab
