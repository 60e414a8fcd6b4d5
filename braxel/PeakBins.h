#pragma once

#include <cstdint>

namespace marrowick
{
// The first sample of bin `index` when `length` samples are split into `bins` overview bins:
// floor(index x length / bins), in 64-bit arithmetic so that no allowed length overflows.
// Bin i covers [peakBinStart (i), peakBinStart (i + 1)).
inline std::int64_t peakBinStart (std::int64_t index, std::int64_t length, std::int64_t bins)
{
    return bins > 0 ? index * length / bins : 0;
}
} // namespace marrowick
