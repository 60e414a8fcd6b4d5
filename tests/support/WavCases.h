#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace qvtest
{
// How every reader of outside WAV files must treat a case.
enum class WavFault
{
    none,        // a valid file: accepted everywhere
    layout,      // its chunk table lies or overflows: refused before any framework reader sees it
    truncated,   // its data chunk holds fewer bytes than the header's frames: refused before decoding
    sampleFormat // a sound layout with a sample size the framework cannot decode
};

struct WavCase
{
    const char* name;
    juce::MemoryBlock bytes;
    WavFault fault;
    juce::int64 frames = 0; // of a valid file
};

// Files a fuzzer could hand the program: lying chunk sizes, absurd format values, short data, and
// sample sizes the decoder does not write. Apart from its fault each is a mono file of 1000 frames
// at 8000 Hz (0.125 s), so no other rule of a reader refuses it first.
std::vector<WavCase> hostileWavCases();

// Unusual files that are valid and must stay accepted (each at least 0.125 s at 8000 Hz).
std::vector<WavCase> validEdgeWavCases();
} // namespace qvtest
