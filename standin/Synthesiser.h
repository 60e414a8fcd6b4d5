#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <string>

namespace marrowick::standin
{
// What one variant of a generation is made from. Everything is derived from these values, so the
// same recipe always gives the same samples, and another prompt at the same seed another sound.
struct SynthesisRecipe
{
    std::string prompt;
    std::string sampleClass;  // one of the 24 classes; empty: guessed from the prompt
    bool music = false;       // the small-music model
    uint64_t seed = 0;
    double durationSec = 1.0;
    int rootMidi = -1;        // -1: the class's own pitch
    double bpm = 0;           // 0: the class's own tempo
    bool loop = false;        // the end runs on into the start, so the sound repeats without a seam
    double brightness = 0.6;  // the model preset
    double body = 0.6;
};

// The class a prompt suggests ("other" when no keyword matches).
std::string guessSampleClass (const std::string& prompt, bool music);

// 44.1 kHz stereo of exactly round(durationSec * 44100) frames, finite, peak at most 1 (-1 dBFS).
juce::AudioBuffer<float> synthesise (const SynthesisRecipe& recipe);

// Fades both ends (10 ms) and scales the peak to -1 dBFS; silent audio is left silent.
void finishSound (juce::AudioBuffer<float>& audio);
// Cuts silence (below -80 dBFS) from both ends, keeping at least 0.05 s.
void trimSilence (juce::AudioBuffer<float>& audio);
} // namespace marrowick::standin
