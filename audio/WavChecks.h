#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace marrowick::lab
{
// A WAV reader on the file, or none when the file cannot be opened or is not a WAV file. The
// reader notices when the file ends before the length its header claims, so a truncated data
// chunk reads as a failure instead of silence.
std::unique_ptr<juce::AudioFormatReader> openWavReader (const juce::File& file);

// Empty, or the sentence of the first rule the WAV breaks (channels, rate, length).
juce::String acceptWav (const juce::AudioFormatReader* reader);

// Empty, or a sentence: decodes the whole file in fixed chunks to prove it is readable and finite.
juce::String verifyWavSamples (juce::AudioFormatReader* reader);

// Reads the whole file into `buffer` (channels x length). False when the read failed or the file
// ended before its claimed length.
bool readWholeWav (juce::AudioFormatReader& reader, juce::AudioBuffer<float>& buffer);

// True when every sample is finite.
bool allSamplesFinite (const juce::AudioBuffer<float>& buffer, int numSamples);
} // namespace marrowick::lab
