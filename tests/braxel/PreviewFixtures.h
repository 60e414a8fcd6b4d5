#pragma once

#include "support/WavFixtures.h"

#include <juce_core/juce_core.h>

namespace qvtest
{
// Writes the WAV of `shape` to `file` and returns the file.
juce::File writeWav (const juce::File& file, const WavShape& shape);

// A mono or stereo 32-bit float WAV whose samples are `value (frame, channel)`.
WavShape floatWav (int channels, int sampleRate, juce::int64 frames,
                   std::function<float (juce::int64, int)> value);
} // namespace qvtest
