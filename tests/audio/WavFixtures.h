#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace qvtest
{
// The bytes of a RIFF/WAVE file written by hand, so tests can make files the framework's writer
// would refuse (odd rates, three channels, NaN samples, a data chunk longer than the file).
struct WavShape
{
    int channels = 1;
    int sampleRate = 44100;
    juce::int64 frames = 1000;
    bool floatSamples = false;                                   // 32-bit float, else 16-bit PCM
    std::function<float (juce::int64 frame, int channel)> sample = [] (juce::int64, int) { return 0.25f; };
    juce::int64 dataBytesCut = 0;                                // bytes left off the end of the data
    bool extraChunk = false;                                     // a "LIST" chunk before the data
    int bitsField = 0;                                           // written as the bits per sample when not 0
};

juce::MemoryBlock makeWav (const WavShape& shape);
} // namespace qvtest
