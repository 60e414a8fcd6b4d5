#pragma once

#include "audio/StripChunk.h"
#include "audio/StripWorkers.h"

#include <cstdint>
#include <memory>

namespace marrowick::lab
{
// Renders an offline snapshot exactly as MixSnapshot::render does, bit for bit, with the tracks of
// a graph snapshot shared out over worker threads: every strip runs its own effects, so strips are
// independent until the bus, which then adds their outputs in strip order on the calling thread.
// For a render away from the audio device (it allocates and starts threads, and waits for every
// strip however long it takes); the worker threads live as long as the object.
class StripParallelRender
{
public:
    // Up to `threads` threads in all (the caller's included) for calls of at most maxFrames frames.
    StripParallelRender (const MixSnapshot& snapshot, int32_t maxFrames, int threads);

    void render (int64_t startFrame, float* left, float* right, int32_t frames);

    // Threads worth using here: the processor's, at most eight, at least one.
    static int defaultThreads();

private:
    const MixSnapshot& snapshot;
    const int32_t maxFrames;
    std::unique_ptr<StripChunk> chunk;
    std::unique_ptr<StripWorkers> workers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StripParallelRender)
};
} // namespace marrowick::lab
