#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// What the wave 3 checks read of a sound file the LAB wrote: whether it opens as a WAV, its
// length in frames and its sample rate (0 both when it does not open).
struct AudioFileFacts
{
    bool opened = false;
    juce::int64 frames = 0;
    double sampleRate = 0.0;
};

AudioFileFacts readAudioFacts (const juce::File& file);
} // namespace marrowick
