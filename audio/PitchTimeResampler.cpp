/*
 * Tabulates one half of a symmetric windowed sinc, then computes each output sample as a weighted
 * sum of the input samples around its position. The table does not depend on the rates, so one
 * kernel serves any conversion; resampleSinc stretches it to fit the lower rate.
 */
#include "audio/PitchTimeResampler.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{
namespace
{
constexpr double windowShape = 10.0;
constexpr double cutoffFactor = 0.96;
} // namespace

double PitchTimeKernel::besselI0 (double y)
{
    const double quarterSquare = y * y / 4.0;
    double sum = 1.0, term = 1.0;
    for (int k = 1; k <= 63; ++k)
    {
        // Each term comes from the one before, which avoids factorials: y = 2 gives 1, 1, 1/4,
        // 1/36.
        term *= quarterSquare / ((double) k * (double) k);
        sum += term;
        if (term < 1e-17 * sum)
            break;
    }
    return sum;
}

PitchTimeKernel::PitchTimeKernel() : entries ((size_t) tableSize, 0.0)
{
    const double i0Shape = besselI0 (windowShape);
    for (int i = 0; i < tableSize; ++i)
    {
        const double x = (double) i / pointsPerCrossing;
        const double r = x / zeroCrossings;
        // Leaves the last two entries at zero, so interpolation fades out to silence.
        if (r >= 1.0)
            continue;
        const double sinc = i == 0 ? 1.0 : std::sin (M_PI * x) / (M_PI * x);
        entries[(size_t) i] = sinc * besselI0 (windowShape * std::sqrt (1.0 - r * r)) / i0Shape;
    }
}

std::vector<float> resampleSinc (const PitchTimeKernel& kernel, const float* samples, int64_t count, int fromRate,
                                 int toRate, int64_t outputFrames)
{
    std::vector<float> output ((size_t) std::max<int64_t> (0, outputFrames), 0.0f);
    if (count <= 0 || fromRate <= 0 || toRate <= 0)
        return output;
    const auto& table = kernel.table();
    const auto last = (int64_t) table.size() - 1;
    // From 96000 to 48000 Hz this is 0.48, which widens the reach to about 67 input samples each
    // side.
    const double d = std::min ((double) toRate / fromRate, 1.0) * cutoffFactor;
    const double halfWidth = PitchTimeKernel::zeroCrossings / d;
    const double scale = d * PitchTimeKernel::pointsPerCrossing;
    for (int64_t k = 0; k < outputFrames; ++k)
    {
        // k x Fs stays far inside 64 bits for every length and rate the processor accepts.
        const int64_t position = k * (int64_t) fromRate;
        const double f = (double) (position % toRate) / toRate + (double) (position / toRate);
        // Positions beyond either end of the input count as silence.
        const auto first = std::max<int64_t> (0, (int64_t) std::ceil (f - halfWidth));
        const auto end = std::min<int64_t> (count - 1, (int64_t) std::floor (f + halfWidth));
        double sum = 0.0;
        for (int64_t i = first; i <= end; ++i)
        {
            const double u = std::abs (f - (double) i) * scale;
            const auto entry = (int64_t) u;
            // The interpolation reads entry + 1, which must still be inside the table.
            if (entry >= last)
                continue;
            const double low = table[(size_t) entry];
            sum += (double) samples[i] * (low + (u - (double) entry) * (table[(size_t) entry + 1] - low));
        }
        // The factor d offsets the larger sum of a widened kernel and so keeps the level.
        output[(size_t) k] = (float) (d * sum);
    }
    return output;
}
} // namespace marrowick::lab
