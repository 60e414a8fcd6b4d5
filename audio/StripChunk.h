#pragma once

#include "audio/MixSnapshot.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace marrowick::lab
{
// The strips of a graph snapshot rendered span by span on several threads: each strip into its own
// buffers, then added in strip order and run through the bus, which gives for every sample the same
// sums as MixSnapshot::render. Which thread renders which strip is StripWorkers' business; a span is
// known here by its job number, so a strip rendered late for an older job is never mixed into a
// newer one. Allocates only when made; rendering and mixing down allocate, lock and free nothing.
class StripChunk
{
public:
    // Spans of up to maxFrames frames of the snapshot, which must outlive this.
    StripChunk (const MixSnapshot& snapshot, int32_t maxFrames);

    size_t strips() const noexcept { return snapshot.strips.size(); }
    int32_t maxFrames() const noexcept { return capacity; }

    // Takes strip s for the calling thread; false while another thread holds it (from an older job
    // that ran late), and the strip then sits this job out. A strip's effects keep state from block
    // to block, so only one thread may run them at a time.
    bool hold (size_t s) noexcept;
    // Renders the held strip s of the span [start, start + frames) for job `job`, its effects reset
    // first when `reset`, and lets go of it.
    void renderHeld (size_t s, uint32_t job, int64_t start, int32_t frames, bool reset) noexcept;
    // Lets go of the held strip s without rendering it, resetting it when `reset`.
    void letGo (size_t s, bool reset) noexcept;

    // Adds the strips rendered for `job` in strip order and runs the bus (reset first when `reset`)
    // into left and right (which may be the same buffer); returns how many strips were left out
    // because they were not ready.
    size_t mixDown (uint32_t job, float* left, float* right, int32_t frames, MixMeters* meters, bool reset) noexcept;

private:
    float* stripLeft (size_t s) noexcept { return audio.data() + s * 2 * (size_t) capacity; }

    const MixSnapshot& snapshot;
    const int32_t capacity;
    std::vector<float> audio;  // per strip: capacity left, then capacity right
    std::vector<float> bus;    // the same for the sum of the strips
    // Per strip: set while a thread renders it; the job it was last rendered for.
    std::unique_ptr<std::atomic<bool>[]> busy;
    std::unique_ptr<std::atomic<uint32_t>[]> renderedFor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StripChunk)
};
} // namespace marrowick::lab
