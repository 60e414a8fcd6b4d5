#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace marrowick
{
// What a walk over a RIFF/WAVE file's chunk table finds, before any framework reader sees the file.
// The framework's reader trusts the sizes a file claims: it allocates and scans metadata chunks by
// their claimed length and does unchecked arithmetic on the format's counts.
enum class WavLayout
{
    sound,      // every chunk the reader looks at lies in the file and the data holds every frame
    unreadable, // not RIFF/WAVE, a chunk past the end, an oversized metadata chunk, absurd format values
    truncated   // the data chunk holds fewer bytes than the frames its header claims
};

// Reads only chunk headers and the small chunks the reader parses; the stream's position is left anywhere.
WavLayout checkWavLayout (juce::InputStream& in);
WavLayout checkWavLayout (const void* bytes, size_t size);

// True for the samples the framework decodes: 8, 16, 24 or 32-bit integers, or 32-bit floats.
bool isDecodableSampleFormat (unsigned int bitsPerSample, bool floatingPoint);

// A WAV reader on the file, or none when the file cannot be opened, is not a regular file or is
// larger than maximumContentFileBytes (refused unread, told as unreadable), fails the layout check (told
// through `layout` when given), is not a WAV file or has samples the framework cannot decode. The
// reader notices when the file ends before the length its header claims, so a file cut after the
// check reads as a failure instead of silence.
std::unique_ptr<juce::AudioFormatReader> openWavReader (const juce::File& file, WavLayout* layout = nullptr);

// The same on bytes in memory; the reader refers to them, so they must outlive it.
std::unique_ptr<juce::AudioFormatReader> openWavReader (const juce::MemoryBlock& bytes, WavLayout* layout = nullptr);

// The same on a stream the reader then owns (a view of a file that reads no more than its header,
// for instance); none for an empty stream.
std::unique_ptr<juce::AudioFormatReader> openWavReader (std::unique_ptr<juce::InputStream> in, WavLayout* layout = nullptr);

// Empty, or the sentence of the first rule the WAV breaks (channels, rate, length).
juce::String acceptWav (const juce::AudioFormatReader* reader);

// The sample rates a sound may have: a whole number of hertz from 8 kHz to 384 kHz.
bool isSupportedWavRate (double rate);

// True for a reader of one or two channels with a sample rate and at least one frame: the sounds
// the engine and its clients exchange. False for none.
bool isMonoOrStereoWithSamples (const juce::AudioFormatReader* reader);

// Empty, or a sentence: decodes the whole file in fixed chunks to prove it is readable and finite.
juce::String verifyWavSamples (juce::AudioFormatReader* reader);

// Reads the whole file into `buffer` (channels x length). False when the read failed or the file
// ended before its claimed length.
bool readWholeWav (juce::AudioFormatReader& reader, juce::AudioBuffer<float>& buffer);

// True when every sample is finite.
bool allSamplesFinite (const juce::AudioBuffer<float>& buffer, int numSamples);
} // namespace marrowick
