/*
 * Renders through the worker group in spans of at most maxFrames, or directly through the snapshot
 * on the calling thread. The constructor decides which, once: a null workers means the direct
 * path.
 */
#include "audio/StripParallelRender.h"

#include <algorithm>
#include <thread>

namespace marrowick::lab
{
StripParallelRender::StripParallelRender (const MixSnapshot& s, int32_t frames, int threads)
    : snapshot (s), maxFrames (std::max (frames, 1))
{
    // The job word counts strips in 16 bits, hence the upper limit.
    if (! snapshot.graph || snapshot.strips.size() < 2 || snapshot.strips.size() > 0xffff)
        return;
    const auto wanted = std::min<size_t> ((size_t) std::max (threads, 1), snapshot.strips.size());
    if (wanted < 2)
        return;
    workers = std::make_unique<StripWorkers> ((int) wanted);
    workers->start();
    if (workers->workerCount() == 0)
    {
        workers.reset();
        return;
    }
    chunk = std::make_unique<StripChunk> (snapshot, maxFrames);
}

int StripParallelRender::defaultThreads()
{
    // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1.
    return (int) std::clamp<unsigned int> (std::thread::hardware_concurrency(), 1, 8);
}

void StripParallelRender::render (int64_t startFrame, float* left, float* right, int32_t frames)
{
    if (workers == nullptr)
    {
        snapshot.render (startFrame, left, right, frames, nullptr);
        return;
    }
    // With maxFrames 512, 1200 frames go out as 512, 512 and 176, effects running on between
    // spans.
    for (int32_t offset = 0; offset < frames; offset += maxFrames)
    {
        const int32_t n = std::min (maxFrames, frames - offset);
        // No deadline: an offline render waits for every strip.
        workers->render (*chunk, startFrame + offset, n, left + offset, left == right ? left + offset : right + offset, nullptr, false,
                         StripWorkers::Clock::duration::max());
    }
}
} // namespace marrowick::lab
