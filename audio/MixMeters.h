#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace marrowick::lab
{

// Peak meters shared between the audio thread (raising) and a reader (taking). Strip s uses
// entries 2s and 2s + 1; the master 512 and 513.
inline constexpr int meteredStrips = 256;
inline constexpr int masterMeterIndex = 512;
using MixMeters = std::array<std::atomic<float>, 514>;
// The audio thread raises these entries and must never wait for the reader.
static_assert (std::atomic<float>::is_always_lock_free);

// Raises the stored peak to value when value is larger; a reader that took it meanwhile only makes
// the loop store the new peak.
inline void raisePeak (std::atomic<float>& peak, float value) noexcept
{
    float stored = peak.load (std::memory_order_relaxed);
    while (value > stored && ! peak.compare_exchange_weak (stored, value, std::memory_order_relaxed))
    {
    }
}

// The largest magnitude among n samples, 0 for none; NaNs are passed over.
float peakOf (const float* samples, int32_t n) noexcept;

// Raises the peaks of strip `index` to those of n frames of its channels; nothing without meters or
// for a strip past the metered ones.
void meterStrip (MixMeters* meters, int32_t index, const float* left, const float* right, int32_t n) noexcept;

// Raises the master's peaks to those of n frames of its channels; nothing without meters.
void meterMaster (MixMeters* meters, const float* left, const float* right, int32_t n) noexcept;

// The peak since the last take, leaving 0.
inline float takePeak (std::atomic<float>& peak) noexcept { return peak.exchange (0.0f, std::memory_order_relaxed); }

} // namespace marrowick::lab
