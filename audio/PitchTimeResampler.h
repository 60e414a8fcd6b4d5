#pragma once

#include <cstdint>
#include <vector>

namespace marrowick::lab
{
// The sample-rate converter of the pitch/time processor: a Kaiser-windowed sinc (32 zero crossings
// each side, window shape 10, cutoff 0.96 of the lower Nyquist frequency) tabulated at 4096 points
// per zero crossing and read with linear interpolation. Output positions come from exact integer
// arithmetic, so no rounding accumulates over long renders. Its samples are part of every render's
// recipe: any change here must come with a new processor version.
class PitchTimeKernel
{
public:
    static constexpr int zeroCrossings = 32;
    static constexpr int pointsPerCrossing = 4096;
    static constexpr int tableSize = zeroCrossings * pointsPerCrossing + 2;

    PitchTimeKernel();

    const std::vector<double>& table() const { return entries; }

    // The modified Bessel function of order 0: 1 + sum ((y^2 / 4)^k / (k!)^2) until a term falls
    // below 1e-17 of the running sum, at most 63 terms after the leading 1.
    static double besselI0 (double y);

private:
    std::vector<double> entries;
};

// Converts `count` samples at `fromRate` into exactly `outputFrames` samples at `toRate`.
std::vector<float> resampleSinc (const PitchTimeKernel& kernel, const float* samples, int64_t count, int fromRate,
                                 int toRate, int64_t outputFrames);
} // namespace marrowick::lab
