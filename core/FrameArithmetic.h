#pragma once

#include <cstdint>
#include <limits>

namespace marrowick
{

// Sums and differences of timeline positions that callers pass in: saturated to the 64-bit
// range instead of overflowing, so an absurd request is refused by the usual checks.
inline int64_t saturatingAdd (int64_t a, int64_t b)
{
    int64_t sum = 0;
    if (__builtin_add_overflow (a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

inline int64_t saturatingSubtract (int64_t a, int64_t b)
{
    int64_t difference = 0;
    if (__builtin_sub_overflow (a, b, &difference))
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return difference;
}

// A frame count at one sample rate as a count at another, rounded to the nearest frame; 0 for a
// rate of 0 or less to convert from, saturated to the 64-bit range.
inline int64_t convertFrames (int64_t frames, int64_t fromRate, int64_t toRate)
{
    if (fromRate == toRate)
        return frames;
    if (fromRate <= 0)
        return 0;
    // 128-bit intermediate: a hostile file's frame counts must not overflow.
    const __int128 scaled = ((__int128) frames * toRate + fromRate / 2) / fromRate;
    if (scaled > std::numeric_limits<int64_t>::max())
        return std::numeric_limits<int64_t>::max();
    if (scaled < std::numeric_limits<int64_t>::min())
        return std::numeric_limits<int64_t>::min();
    return (int64_t) scaled;
}

} // namespace marrowick
