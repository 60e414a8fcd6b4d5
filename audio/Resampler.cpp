#include "audio/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace marrowick
{
namespace
{
constexpr double kaiserBeta = 9.0;

// Modified Bessel function of the first kind, order 0, by its power series (40 terms).
double besselI0 (double y)
{
    double term = 1.0, sum = 1.0;
    for (int k = 1; k < 40; ++k)
    {
        const double factor = y / (2.0 * k);
        term *= factor * factor;
        sum += term;
    }
    return sum;
}

std::vector<float> buildTable()
{
    std::vector<float> table (ResamplerKernel::tableSize);
    const double i0Beta = besselI0 (kaiserBeta);
    for (int i = 0; i < ResamplerKernel::tableSize; ++i)
    {
        const double x = (double) i / ResamplerKernel::stepsPerCrossing;
        const double r = x / ResamplerKernel::zeroCrossings;
        if (r >= 1.0)
        {
            table[(size_t) i] = 0.0f;
            continue;
        }
        const double sinc = x == 0.0 ? 1.0 : std::sin (M_PI * x) / (M_PI * x);
        const double window = besselI0 (kaiserBeta * std::sqrt (1.0 - r * r)) / i0Beta;
        table[(size_t) i] = (float) (window * sinc);
    }
    return table;
}
} // namespace

const float* ResamplerKernel::table()
{
    // Built once, thread-safely, on the first use from any thread.
    static const std::vector<float> kernel = buildTable();
    return kernel.data();
}

void resample (const float* source, std::int64_t sourceFrames, int sourceRate, float* destination,
               std::int64_t destinationFrames, int destinationRate)
{
    if (destinationFrames <= 0)
        return;
    if (sourceRate == destinationRate)
    {
        const auto copied = std::clamp<std::int64_t> (sourceFrames, 0, destinationFrames);
        if (copied > 0)
            std::memcpy (destination, source, (size_t) copied * sizeof (float));
        std::fill (destination + copied, destination + destinationFrames, 0.0f);
        return;
    }
    if (sourceRate <= 0 || destinationRate <= 0)
    {
        std::fill (destination, destination + destinationFrames, 0.0f);
        return;
    }

    const float* table = ResamplerKernel::table();
    const double h = std::min (1.0, (double) destinationRate / sourceRate);
    const auto m = (std::int64_t) std::ceil (ResamplerKernel::zeroCrossings / h);
    const double tableScale = h * ResamplerKernel::stepsPerCrossing;
    constexpr auto tableSize = (std::uint64_t) ResamplerKernel::tableSize;

    for (std::int64_t i = 0; i < destinationFrames; ++i)
    {
        const double t = (double) (i * (std::int64_t) sourceRate) / destinationRate;
        const auto b = (std::int64_t) std::floor (t);
        const auto first = std::max<std::int64_t> (0, b - m + 1);
        const auto last = std::min<std::int64_t> (b + m, sourceFrames - 1);
        double sum = 0.0;
        for (std::int64_t j = first; j <= last; ++j)
        {
            const double u = std::abs (t - (double) j) * tableScale;
            const auto k = (std::uint64_t) u;
            if (k + 1 >= tableSize)
                continue;
            const double low = table[k];
            const double kernel = low + (u - (double) k) * ((double) table[k + 1] - low);
            sum += (double) source[j] * kernel;
        }
        destination[i] = (float) (sum * h);
    }
}
} // namespace marrowick
