#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qvtest
{
// One chunk as written: its body, a pad byte when the body is odd, and the size field, which is the
// body's length unless `claimedSize` says otherwise.
struct WavChunk
{
    const char* id = "JUNK"; // four characters
    juce::MemoryBlock body;
    std::optional<uint32_t> claimedSize;
};

// A chunk of `bodyBytes` zero bytes.
WavChunk wavChunk (const char* id, size_t bodyBytes = 0, std::optional<uint32_t> claimedSize = {});

// The bytes of a RIFF/WAVE file written by hand, so tests can make files the framework's writer
// would refuse (odd rates, three channels, NaN samples, a data chunk longer than the file, chunk
// sizes that lie, RF64 sizes).
struct WavShape
{
    int channels = 1;
    int sampleRate = 44100;
    juce::int64 frames = 1000;
    bool floatSamples = false;                                   // 32-bit float, else integer PCM of `bits`
    int bits = 16;                                               // integer sample size: 8, 16, 24 or 32
    std::function<float (juce::int64 frame, int channel)> sample = [] (juce::int64, int) { return 0.25f; };
    juce::int64 dataBytesCut = 0;                                // bytes left off the end of the file
    int bitsField = 0;                                           // written as the bits per sample when not 0
    std::optional<uint32_t> byteRateField;                       // written instead of the true byte rate
    bool extensible = false;                                     // a WAVE_FORMAT_EXTENSIBLE "fmt " chunk
    std::vector<WavChunk> chunksBefore;                          // between "fmt " and "data"
    std::vector<WavChunk> chunksAfter;                           // after the data
    std::optional<uint32_t> riffSizeField;                       // written instead of the true RIFF size
    std::optional<uint32_t> dataSizeField;                       // written instead of the true data size
    bool rf64 = false;                                           // "RF64" with its sizes in a "ds64" chunk
    std::optional<uint64_t> ds64RiffSize;                        // written instead of the true sizes
    std::optional<uint64_t> ds64DataSize;
};

juce::MemoryBlock makeWav (const WavShape& shape);
} // namespace qvtest
