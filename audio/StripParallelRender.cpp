#include "audio/StripParallelRender.h"

#include <algorithm>
#include <system_error>

namespace marrowick::lab
{
StripParallelRender::StripParallelRender (const MixSnapshot& s, int32_t frames, int threads)
    : snapshot (s), maxFrames (std::max (frames, 1))
{
    if (! snapshot.graph)
        return;
    stripAudio.resize (snapshot.strips.size() * 2 * (size_t) maxFrames);
    bus.resize (2 * (size_t) maxFrames);
    const auto extra = std::min<size_t> ((size_t) std::max (threads, 1) - 1, snapshot.strips.size() > 0 ? snapshot.strips.size() - 1 : 0);
    for (size_t i = 0; i < extra; ++i)
    {
        try
        {
            workers.emplace_back ([this] { workerLoop(); });
        }
        catch (const std::system_error&)
        {
            break;  // fewer workers: the caller's thread does the rest
        }
    }
}

StripParallelRender::~StripParallelRender()
{
    {
        const std::lock_guard<std::mutex> hold (lock);
        quitting = true;
    }
    wake.notify_all();
    for (auto& t : workers)
        t.join();
}

int StripParallelRender::defaultThreads()
{
    return (int) std::clamp<unsigned int> (std::thread::hardware_concurrency(), 1, 8);
}

void StripParallelRender::workerLoop()
{
    uint64_t seen = 0;
    for (;;)
    {
        {
            std::unique_lock<std::mutex> hold (lock);
            wake.wait (hold, [&] { return quitting || generation != seen; });
            if (quitting)
                return;
            seen = generation;
        }
        renderClaimedStrips();
        {
            const std::lock_guard<std::mutex> hold (lock);
            if (--busyWorkers == 0)
                finished.notify_one();
        }
    }
}

void StripParallelRender::renderClaimedStrips()
{
    // The same flush-to-zero as MixSnapshot::render, on whichever thread runs the strip.
    const juce::ScopedNoDenormals noDenormals;
    const auto block = MixSnapshot::blockFrames;
    for (size_t s = nextStrip.fetch_add (1); s < snapshot.strips.size(); s = nextStrip.fetch_add (1))
    {
        float* left = stripAudio.data() + s * 2 * (size_t) maxFrames;
        float* right = left + maxFrames;
        for (int32_t done = 0; done < chunkFrames; done += block)
            snapshot.renderStrip (s, chunkStart + done, left + done, right + done, std::min (block, chunkFrames - done));
    }
}

void StripParallelRender::render (int64_t startFrame, float* left, float* right, int32_t frames)
{
    if (! snapshot.graph || workers.empty())
    {
        snapshot.render (startFrame, left, right, frames, nullptr);
        return;
    }
    const juce::ScopedNoDenormals noDenormals;
    const auto block = MixSnapshot::blockFrames;
    for (int32_t offset = 0; offset < frames; offset += maxFrames)
    {
        const int32_t n = std::min (maxFrames, frames - offset);
        {
            const std::lock_guard<std::mutex> hold (lock);
            chunkStart = startFrame + offset;
            chunkFrames = n;
            nextStrip = 0;
            busyWorkers = (int) workers.size();
            ++generation;
        }
        wake.notify_all();
        renderClaimedStrips();
        {
            std::unique_lock<std::mutex> hold (lock);
            finished.wait (hold, [&] { return busyWorkers == 0; });
        }

        // The strips added in strip order over the whole chunk: for every sample the same sums
        // as block by block.
        float* busLeft = bus.data();
        float* busRight = busLeft + maxFrames;
        juce::FloatVectorOperations::clear (busLeft, n);
        juce::FloatVectorOperations::clear (busRight, n);
        for (size_t s = 0; s < snapshot.strips.size(); ++s)
        {
            const float* stripLeft = stripAudio.data() + s * 2 * (size_t) maxFrames;
            juce::FloatVectorOperations::add (busLeft, stripLeft, n);
            juce::FloatVectorOperations::add (busRight, stripLeft + maxFrames, n);
        }
        for (int32_t done = 0; done < n; done += block)
        {
            float* outLeft = left + offset + done;
            float* outRight = left == right ? outLeft : right + offset + done;
            snapshot.finishBus (busLeft + done, busRight + done, outLeft, outRight, std::min (block, n - done), nullptr);
        }
    }
}
} // namespace marrowick::lab
