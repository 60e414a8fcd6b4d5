#pragma once

#include "audio/MixSnapshot.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace marrowick::lab
{
// Renders an offline snapshot exactly as MixSnapshot::render does, bit for bit, with the tracks of
// a graph snapshot shared out over worker threads: every strip runs its own effects, so strips are
// independent until the bus, which then adds their outputs in strip order on the calling thread.
// For a render away from the audio device (it allocates, locks and starts threads); the worker
// threads live as long as the object.
class StripParallelRender
{
public:
    // Up to `threads` threads in all (the caller's included) for calls of at most maxFrames frames.
    StripParallelRender (const MixSnapshot& snapshot, int32_t maxFrames, int threads);
    ~StripParallelRender();

    void render (int64_t startFrame, float* left, float* right, int32_t frames);

    // Threads worth using here: the processor's, at most eight, at least one.
    static int defaultThreads();

private:
    void workerLoop();
    void renderClaimedStrips();

    const MixSnapshot& snapshot;
    const int32_t maxFrames;
    std::vector<float> stripAudio;  // per strip: maxFrames left, then maxFrames right
    std::vector<float> bus;         // the same for the sum of the strips

    std::mutex lock;
    std::condition_variable wake, finished;
    uint64_t generation = 0;
    int busyWorkers = 0;
    bool quitting = false;
    int64_t chunkStart = 0;
    int32_t chunkFrames = 0;
    std::atomic<size_t> nextStrip { 0 };
    std::vector<std::thread> workers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StripParallelRender)
};
} // namespace marrowick::lab
