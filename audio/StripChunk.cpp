/*
 * Renders strips into separate stereo buffers and sums the finished ones through the bus. A thread
 * takes a strip with hold and ends with renderHeld or letGo. renderHeld stamps the strip with its
 * job number, and mixDown goes by that stamp, not by the busy flag.
 */
#include "audio/StripChunk.h"

#include <algorithm>

namespace marrowick::lab
{
// With 3 strips and a capacity of 512, audio holds 3072 floats; strip 1 has its left at 1024 and
// its right at 1536.
StripChunk::StripChunk (const MixSnapshot& s, int32_t frames)
    : snapshot (s),
      capacity (std::max (frames, 1)),
      audio (s.strips.size() * 2 * (size_t) capacity),
      bus (2 * (size_t) capacity),
      busy (std::make_unique<std::atomic<bool>[]> (s.strips.size())),
      renderedFor (std::make_unique<std::atomic<uint32_t>[]> (s.strips.size()))
{
    for (size_t i = 0; i < s.strips.size(); ++i)
    {
        busy[i].store (false, std::memory_order_relaxed);
        renderedFor[i].store (0, std::memory_order_relaxed);
    }
}

// The exchange returns the old flag, so only the thread that turned false into true gets the
// strip. Acquire shows it the effect state the last holder released.
bool StripChunk::hold (size_t s) noexcept { return ! busy[s].exchange (true, std::memory_order_acquire); }

void StripChunk::letGo (size_t s, bool reset) noexcept
{
    if (reset)
        snapshot.resetStrip (s);
    busy[s].store (false, std::memory_order_release);
}

void StripChunk::renderHeld (size_t s, uint32_t job, int64_t start, int32_t frames, bool reset) noexcept
{
    if (reset)
        snapshot.resetStrip (s);
    // The same flush-to-zero as MixSnapshot::render, on whichever thread runs the strip.
    const juce::ScopedNoDenormals noDenormals;
    const auto block = MixSnapshot::blockFrames;
    float* left = stripLeft (s);
    float* right = left + capacity;
    for (int32_t done = 0; done < frames; done += block)
        snapshot.renderStrip (s, start + done, left + done, right + done, std::min (block, frames - done));
    // Stamped after the last sample with release, so a mixDown that sees this job also sees the
    // samples. No reset on letting go: the effects' state must carry into the next span.
    renderedFor[s].store (job, std::memory_order_release);
    letGo (s, false);
}

size_t StripChunk::mixDown (uint32_t job, float* left, float* right, int32_t frames, MixMeters* meters, bool reset) noexcept
{
    if (reset)
        snapshot.resetMaster();
    const juce::ScopedNoDenormals noDenormals;
    const auto block = MixSnapshot::blockFrames;
    // The strips added in strip order over the whole span: for every sample the same sums as block
    // by block.
    float* busLeft = bus.data();
    float* busRight = busLeft + capacity;
    // The bus still holds the previous span's sum. frames must not exceed capacity, or the right
    // side runs past the buffer.
    juce::FloatVectorOperations::clear (busLeft, frames);
    juce::FloatVectorOperations::clear (busRight, frames);
    size_t missing = 0;
    for (size_t s = 0; s < snapshot.strips.size(); ++s)
    {
        if (renderedFor[s].load (std::memory_order_acquire) != job)
        {
            ++missing;
            continue;
        }
        const float* l = stripLeft (s);
        juce::FloatVectorOperations::add (busLeft, l, frames);
        juce::FloatVectorOperations::add (busRight, l + capacity, frames);
        if (meters != nullptr)
            meterStrip (meters, snapshot.strips[s].index, l, l + capacity, frames);
    }
    for (int32_t done = 0; done < frames; done += block)
    {
        float* outLeft = left + done;
        float* outRight = left == right ? outLeft : right + done;
        snapshot.finishBus (busLeft + done, busRight + done, outLeft, outRight, std::min (block, frames - done), meters);
    }
    return missing;
}
} // namespace marrowick::lab
