#pragma once

#include <cstddef>
#include <cstdint>

namespace marrowick::resampling
{
// Sixteen outputs that share one kernel: the same phase in sixteen rows of the output. Their input
// windows are held converted to double, four rows interleaved per block: block b, position x, lane l
// is the input sample at x in row 4 b + l.
struct LaneJob
{
    static constexpr int blocks = 4;
    static constexpr int lanes = 4 * blocks;

    const double* windows = nullptr;
    std::size_t blockStride = 0;  // doubles from one block to the next
    std::int64_t first = 0;       // the position of the kernel's first tap
    const double* weights = nullptr;
    int taps = 0;
    double scale = 1.0;
    float* destination = nullptr;  // the output of lane 0
    std::int64_t laneStride = 0;   // outputs from one lane to the next
};

// Each output is the sum over the taps, in order, of window sample times weight, then times scale,
// rounded to float: the sums run across outputs, never across taps, so every path rounds alike.
void runLanesPortable (const LaneJob& job) noexcept;
void runLanesAvx2 (const LaneJob& job) noexcept;
// False when this build compiled runLanesAvx2 without AVX2 (it then runs the portable loop).
bool avx2LanesBuilt() noexcept;
} // namespace marrowick::resampling
