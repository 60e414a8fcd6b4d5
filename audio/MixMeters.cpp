#include "audio/MixMeters.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace marrowick::lab
{

float peakOf (const float* samples, int32_t n) noexcept
{
    int32_t i = 0;
    float peak = 0.0f;
#if defined(__SSE2__)
    // The maximum does not depend on the order of the samples, so sixteen lanes scan at once. maxps
    // keeps its second operand when the first is a NaN, as the scalar loop below does.
    const __m128 magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    __m128 a = _mm_setzero_ps(), b = a, c = a, d = a;
    for (; i + 16 <= n; i += 16)
    {
        a = _mm_max_ps (_mm_and_ps (_mm_loadu_ps (samples + i), magnitude), a);
        b = _mm_max_ps (_mm_and_ps (_mm_loadu_ps (samples + i + 4), magnitude), b);
        c = _mm_max_ps (_mm_and_ps (_mm_loadu_ps (samples + i + 8), magnitude), c);
        d = _mm_max_ps (_mm_and_ps (_mm_loadu_ps (samples + i + 12), magnitude), d);
    }
    alignas (16) float lanes[4];
    _mm_store_ps (lanes, _mm_max_ps (_mm_max_ps (a, b), _mm_max_ps (c, d)));
    peak = std::max ({ lanes[0], lanes[1], lanes[2], lanes[3] });
#endif
    for (; i < n; ++i)
        peak = std::max (peak, std::abs (samples[i]));
    return peak;
}

void meterStrip (MixMeters* meters, int32_t index, const float* left, const float* right, int32_t n) noexcept
{
    if (meters == nullptr || index < 0 || index >= meteredStrips)
        return;
    raisePeak ((*meters)[(size_t) (2 * index)], peakOf (left, n));
    raisePeak ((*meters)[(size_t) (2 * index + 1)], peakOf (right, n));
}

void meterMaster (MixMeters* meters, const float* left, const float* right, int32_t n) noexcept
{
    if (meters == nullptr)
        return;
    raisePeak ((*meters)[masterMeterIndex], peakOf (left, n));
    raisePeak ((*meters)[masterMeterIndex + 1], peakOf (right, n));
}

} // namespace marrowick::lab
