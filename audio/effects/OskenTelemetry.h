#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace marrowick::lab
{

// What the dynamics processor reports about one block, for its editor's meters and spectra.
struct OskenTelemetry
{
    int32_t mode = 0;        // as sanitised
    int32_t detector = 0;    // as sanitised
    bool reserved = false;   // always false
    bool ceilingHit = false; // the ceiling scaled at least one frame
    bool multiband = false;  // running as two or three bands
    float inputPeakDb = -180.0f;   // of the driven input
    float outputPeakDb = -180.0f;  // of the final output
    float envelopeDb = -120.0f;    // full band: the detector envelope; multiband: the highest band envelope
    float lowestGainDb = 0.0f;     // <= 0
    float ceilingReductionDb = 0.0f;  // <= 0
    float thresholdDb = 0.0f, ceilingDb = 0.0f, mix = 0.0f, amount = 0.0f;  // as sanitised
    std::array<float, 3> bandGainDb {};  // low, mid, high; 0 in full band
    std::array<float, 3> bandLevel {};   // low, mid, high, 0..1; 0 in full band
    std::array<float, 96> inputSpectrumDb {};
    std::array<float, 96> outputSpectrumDb {};
    int32_t blockCounter = 0;  // blocks processed since the last reset
};

// Four frames between the audio thread (one producer) and the message thread (one consumer);
// neither waits. A full ring drops the newest frame; the consumer drains it to the newest one. The
// two indexes sit on cache lines of their own. Beside the frames, the count of the views that show
// the spectra: the processor analyses only while there is one.
class OskenTelemetryRing
{
public:
    OskenTelemetryRing() = default;

    static constexpr int32_t slots = 4;

    // Audio thread.
    void push (const OskenTelemetry& frame) noexcept
    {
        const int32_t w = write.load (std::memory_order_relaxed);
        const int32_t next = (w + 1) % slots;
        if (next == read.load (std::memory_order_acquire))
            return;
        ring[(size_t) w].frame = frame;
        ring[(size_t) w].generation = generation.load (std::memory_order_relaxed);
        write.store (next, std::memory_order_release);
    }

    // Audio thread: the frames waiting now are never delivered. The read index belongs to the
    // consumer, so they are marked stale rather than removed; until the consumer drains them they
    // still take their slots.
    void discardWaiting() noexcept { generation.fetch_add (1, std::memory_order_release); }

    // Before the ring is shared (prepare): empties it.
    void clear() noexcept { read.store (write.load (std::memory_order_relaxed), std::memory_order_relaxed); }

    // Message thread: an editor or meter that shows the spectra counts itself in while it shows
    // them, and out again; an unwatch without a watch does nothing. The count outlives reset and
    // prepare, which belong to the audio side.
    void watchSpectrum() noexcept { spectrumViewers.fetch_add (1, std::memory_order_relaxed); }
    void unwatchSpectrum() noexcept
    {
        int32_t viewers = spectrumViewers.load (std::memory_order_relaxed);
        while (viewers > 0 && ! spectrumViewers.compare_exchange_weak (viewers, viewers - 1, std::memory_order_relaxed))
        {
        }
    }

    // Audio thread, once per block: whether any view shows the spectra now. A view that has just
    // come gets its first analysis at the next hop, from rings that were kept filled meanwhile.
    bool spectrumWatched() const noexcept { return spectrumViewers.load (std::memory_order_relaxed) > 0; }

    // Message thread: takes every waiting frame and copies the newest into out. Returns false, with
    // out untouched, when none was waiting or the newest was discarded.
    bool popNewest (OskenTelemetry& out) noexcept
    {
        const int32_t w = write.load (std::memory_order_acquire);
        if (read.load (std::memory_order_relaxed) == w)
            return false;
        const auto& slot = ring[(size_t) ((w + slots - 1) % slots)];
        const bool current = slot.generation == generation.load (std::memory_order_acquire);
        if (current)
            out = slot.frame;
        read.store (w, std::memory_order_release);
        return current;
    }

private:
    struct Slot
    {
        OskenTelemetry frame;
        uint32_t generation = 0;
    };

    alignas (64) std::atomic<int32_t> write { 0 };
    alignas (64) std::atomic<int32_t> read { 0 };
    alignas (64) std::atomic<uint32_t> generation { 0 };
    std::atomic<int32_t> spectrumViewers { 0 };
    std::array<Slot, slots> ring {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OskenTelemetryRing)
};

} // namespace marrowick::lab
