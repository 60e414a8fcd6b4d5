#pragma once

#include <cstdint>

namespace marrowick
{
// Band-limited sample-rate conversion of one channel: a Kaiser-windowed sinc of 32 zero crossings
// each side, read from a shared table with linear interpolation, its cutoff lowered when
// downsampling. Deterministic, so a project always decodes to the same samples. Allocates nothing
// once the table exists (it uses 128 KiB of stack); any number of threads may convert at once.
void resample (const float* source, std::int64_t sourceFrames, int sourceRate, float* destination,
               std::int64_t destinationFrames, int destinationRate);

// The inner loop of the conversion: plain C++, or AVX2 where the processor has it. resample takes
// the fastest there is; every path gives the same samples, bit for bit.
enum class ResamplerPath
{
    portable,
    avx2
};
bool isResamplerPathAvailable (ResamplerPath path);
void resample (const float* source, std::int64_t sourceFrames, int sourceRate, float* destination,
               std::int64_t destinationFrames, int destinationRate, ResamplerPath path);

// The kernel table: entry i holds the kernel at i / 512 input samples from the centre.
struct ResamplerKernel
{
    static constexpr int zeroCrossings = 32;
    static constexpr int stepsPerCrossing = 512;
    static constexpr int tableSize = zeroCrossings * stepsPerCrossing + 2;
    static const float* table();
};
} // namespace marrowick
