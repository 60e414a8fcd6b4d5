#pragma once

#include "core/Outcome.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <string>

namespace marrowick::standin
{
inline constexpr int engineSampleRate = 44100;

// The bytes of a 32-bit float WAV (WAVE_FORMAT_IEEE_FLOAT with a fact chunk) of every channel of the
// buffer. The same samples always give the same bytes, so an artifact id is reproducible.
std::string encodeFloatWav (const juce::AudioBuffer<float>& audio, int sampleRate);

// Reads a mono or stereo WAV (PCM or float, any common rate) as 44.1 kHz stereo; mono is copied into
// both channels. A sentence instead when it is not such a WAV, is empty, holds non-finite samples
// or fails the client's layout checks (a data chunk shorter than its header claims among them).
using EngineAudio = Outcome<juce::AudioBuffer<float>>;
EngineAudio decodeWavAsEngineAudio (const juce::MemoryBlock& bytes);
EngineAudio decodeWavAsEngineAudio (const juce::File& file);
} // namespace marrowick::standin

namespace marrowick::standin
{
struct WavFacts
{
    int sampleRate = 0;
    int channels = 0;
    long long frames = 0;
};
// What a mono or stereo WAV with samples holds, without decoding it; false for any other file,
// and for one that fails the client's layout checks.
bool inspectWav (const juce::MemoryBlock& bytes, WavFacts& facts);
} // namespace marrowick::standin
