#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace marrowick::standin
{
// The audio modes of a generation, applied to 44.1 kHz stereo buffers. `fresh` is new material the
// synthesiser made for the occasion.

// A sound of the source's length that departs from it by `amount` (0.01..1): a blend of a tone-shifted
// copy of the source and the fresh material.
juce::AudioBuffer<float> makeVariation (const juce::AudioBuffer<float>& source, const juce::AudioBuffer<float>& fresh,
                                        double amount);

// The source with the frames [start, end) regenerated from `fresh` (at least end - start frames).
// Frames outside the region are the source's own samples; the region meets them with 10 ms
// crossfades inside it. An end past the source lengthens the sound to the end.
juce::AudioBuffer<float> makeInpaint (const juce::AudioBuffer<float>& source, const juce::AudioBuffer<float>& fresh,
                                      int start, int end);
} // namespace marrowick::standin
