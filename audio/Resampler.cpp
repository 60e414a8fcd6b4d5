#include "audio/Resampler.h"

#include "audio/ResamplerLanes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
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

using resampling::LaneJob;
using RunLanes = void (*) (const LaneJob&) noexcept;

// One conversion. Output i sits at t = i sourceRate / destinationRate input samples and sums the
// inputs j within m of floor (t), each times the kernel at |t - j| (read from the table with linear
// interpolation), in the order of j. The kernel depends only on t - floor (t), so outputs that share
// it share their weights: when the rates reduce to P / S, outputs i and i + P do, as long as t is
// large enough for every t - j to be exact and both values of t fall in the same binade (the same
// power of two), which rounds the quotient to the same fraction. Such outputs are computed sixteen
// at a time from weights worked out once per phase and binade; the first and last outputs, whose
// windows the ends of the input cut, and whatever does not fit that pattern take the formula as it
// stands. Every output sums the same products in the same order either way.
class Conversion
{
public:
    // The stack space for weights and converted input windows.
    static constexpr std::size_t scratchDoubles = 16384;
    static constexpr std::size_t maxKernels = scratchDoubles / 64;

    Conversion (const float* from, std::int64_t fromFrames, int fromRate, float* to, std::int64_t toFrames, int toRate, RunLanes lanes)
        : source (from), sourceFrames (fromFrames), sourceRate (fromRate), destination (to), destinationFrames (toFrames),
          destinationRate (toRate), runLanes (lanes), table (ResamplerKernel::table()),
          h (std::min (1.0, (double) toRate / fromRate)), m ((std::int64_t) std::ceil (ResamplerKernel::zeroCrossings / h)),
          tableScale (h * ResamplerKernel::stepsPerCrossing), taps (2 * m)
    {
        const std::int64_t g = std::gcd ((std::int64_t) fromRate, (std::int64_t) toRate);
        period = toRate / g;
        step = fromRate / g;
    }

    void run()
    {
        // Outputs far enough from both ends of the input (and from where t loses its fraction bits).
        const std::int64_t firstInterior = std::min (destinationFrames, ceilDiv (2 * m * destinationRate, sourceRate));
        const std::int64_t lastWindowStart = sourceFrames - 2 - m;  // floor (t) + 1 + m stays inside the input
        std::int64_t endInterior = lastWindowStart < 2 * m ? 0 : ceilDiv ((lastWindowStart + 1) * destinationRate, sourceRate);
        endInterior = std::clamp (std::min (endInterior, ((std::int64_t) 1 << 51) / sourceRate), firstInterior, destinationFrames);

        if (! planRows (endInterior - firstInterior))
            endInterior = firstInterior;
        for (std::int64_t i = 0; i < firstInterior; ++i)
            destination[i] = directOutput (i);
        for (std::int64_t i = endInterior; i < destinationFrames; ++i)
            destination[i] = directOutput (i);
        if (endInterior == firstInterior)
            return;

        interiorStart = firstInterior;
        interiorEnd = endInterior;
        const std::int64_t rows = (endInterior - firstInterior + rowLength - 1) / rowLength;  // the last one may be short
        const std::int64_t fullRows = (endInterior - firstInterior) / rowLength;
        for (std::int64_t sliceStart = 0; sliceStart < period; sliceStart += slicePhases)
        {
            // Case of one slice: the whole row is one run. Otherwise rows are one period long and a
            // slice covers some of its phases.
            const std::int64_t runStart = slicePhases == period ? 0 : sliceStart;
            const std::int64_t runEnd = slicePhases == period ? rowLength : std::min (period, sliceStart + slicePhases);
            firstPhase = sliceStart;
            for (auto& k : kernels)
                k.binade = -1;
            std::int64_t row = 0;
            for (; row + LaneJob::lanes <= fullRows; row += LaneJob::lanes)
                runGroup (row, runStart, runEnd);
            for (; row < rows; ++row)
                runRowOneByOne (row, runStart, runEnd);
        }
    }

private:
    struct Kernel
    {
        std::int64_t binade = -1;  // of floor (t) for the outputs it serves; -1 before it is worked out
        int bOffset = 0;           // floor (t) minus the floor of the exact quotient: 0 or 1
        int first = 0;             // the first tap with a weight
        int count = 0;
        bool usable = false;
    };

    static std::int64_t ceilDiv (std::int64_t a, std::int64_t b) { return a <= 0 ? 0 : (a + b - 1) / b; }
    static std::int64_t binadeOf (std::int64_t b) { return 63 - __builtin_clzll ((unsigned long long) b); }
    std::int64_t exactFloor (std::int64_t i) const { return i * sourceRate / destinationRate; }

    // Chooses the row length and how many phases share the scratch at once; false when even one
    // kernel with its windows does not fit.
    bool planRows (std::int64_t interiorFrames)
    {
        if (interiorFrames <= 0)
            return false;
        const auto windowsFor = [this] (std::int64_t runLength) {
            return (std::int64_t) LaneJob::lanes * (ceilDiv (runLength * sourceRate, destinationRate) + taps + 2);
        };
        const auto capacity = (std::int64_t) scratchDoubles;
        const std::int64_t shortest = 64;  // rows shorter than this would spend more on windows than on sums
        rowLength = period * std::max<std::int64_t> (1, ceilDiv (shortest, period));
        if (period <= (std::int64_t) maxKernels && period * taps + windowsFor (rowLength) <= capacity)
        {
            slicePhases = period;
        }
        else
        {
            rowLength = period;
            slicePhases = 0;
            while (slicePhases < (std::int64_t) maxKernels && (slicePhases + 1) * taps + windowsFor (slicePhases + 1) <= capacity)
                ++slicePhases;
            if (slicePhases == 0)
                return false;
        }
        weights = scratch.data();
        windows = scratch.data() + slicePhases * taps;
        return true;
    }

    // The formula, output by output.
    float directOutput (std::int64_t i) const noexcept
    {
        constexpr auto tableSize = (std::uint64_t) ResamplerKernel::tableSize;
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
        return (float) (sum * h);
    }

    std::int64_t kernelIndex (std::int64_t offsetInRow) const { return offsetInRow % period - firstPhase; }

    // The weights of output i (an interior one), for every output of its phase and binade. Taps
    // that the formula leaves out lie at the ends of the window; a gap would make them unusable.
    Kernel& kernelFor (std::int64_t index, std::int64_t i)
    {
        constexpr auto tableSize = (std::uint64_t) ResamplerKernel::tableSize;
        auto& k = kernels[(size_t) index];
        const double t = (double) (i * (std::int64_t) sourceRate) / destinationRate;
        const auto b = (std::int64_t) std::floor (t);
        const std::int64_t floorOfQuotient = exactFloor (i);
        k.binade = binadeOf (floorOfQuotient);
        k.bOffset = (int) (b - floorOfQuotient);
        k.first = -1;
        k.count = 0;
        k.usable = true;
        double* w = weights + index * taps;
        bool ended = false;
        for (std::int64_t r = 0; r < taps; ++r)
        {
            const std::int64_t j = b - m + 1 + r;
            const double u = std::abs (t - (double) j) * tableScale;
            const auto entry = (std::uint64_t) u;
            if (entry + 1 >= tableSize)
            {
                ended = k.first >= 0;
                continue;
            }
            if (ended)
                k.usable = false;
            if (k.first < 0)
                k.first = (int) r;
            const double low = table[entry];
            w[k.count++] = low + (u - (double) entry) * ((double) table[entry + 1] - low);
        }
        k.usable = k.usable && k.first >= 0;
        return k;
    }

    void runOne (std::int64_t i, std::int64_t index)
    {
        const std::int64_t floorOfQuotient = exactFloor (i);
        Kernel& k = kernels[(size_t) index].binade == binadeOf (floorOfQuotient) ? kernels[(size_t) index] : kernelFor (index, i);
        if (! k.usable)
        {
            destination[i] = directOutput (i);
            return;
        }
        const float* x = source + (floorOfQuotient + k.bOffset - m + 1 + k.first);
        const double* w = weights + index * taps;
        double sum = 0.0;
        for (int r = 0; r < k.count; ++r)
            sum += (double) x[r] * w[r];
        destination[i] = (float) (sum * h);
    }

    void runRowOneByOne (std::int64_t row, std::int64_t runStart, std::int64_t runEnd)
    {
        for (std::int64_t q = runStart; q < runEnd; ++q)
            if (const std::int64_t i = interiorStart + row * rowLength + q; i < interiorEnd)
                runOne (i, kernelIndex (q));
    }

    // Sixteen rows at once: their windows converted once, then one lane job per phase.
    void runGroup (std::int64_t firstRow, std::int64_t runStart, std::int64_t runEnd)
    {
        const std::int64_t rowStart = interiorStart + firstRow * rowLength;
        const std::int64_t laneStride = rowLength;
        const std::int64_t floorFirst = exactFloor (rowStart + runStart);
        const std::int64_t binade = binadeOf (floorFirst);
        if (binadeOf (exactFloor (rowStart + (LaneJob::lanes - 1) * laneStride + runEnd - 1)) != binade)
        {
            for (int lane = 0; lane < LaneJob::lanes; ++lane)
                runRowOneByOne (firstRow + lane, runStart, runEnd);
            return;
        }

        // Row r + 1 reads the input rowShift samples after row r.
        const std::int64_t rowShift = rowLength / period * step;
        const std::int64_t windowStart = floorFirst - m + 1;
        const std::int64_t positions = exactFloor (rowStart + runEnd - 1) - floorFirst + taps + 1;
        const auto blockStride = (std::size_t) (4 * positions);
        for (int block = 0; block < LaneJob::blocks; ++block)
            for (int lane = 0; lane < 4; ++lane)
            {
                const float* in = source + windowStart + (4 * block + lane) * rowShift;
                double* out = windows + (size_t) block * blockStride + (size_t) lane;
                for (std::int64_t x = 0; x < positions; ++x)
                    out[4 * x] = (double) in[x];
            }

        LaneJob job;
        job.windows = windows;
        job.blockStride = blockStride;
        job.scale = h;
        job.laneStride = laneStride;
        std::int64_t floorOfQuotient = floorFirst;
        std::int64_t remainder = (rowStart + runStart) * sourceRate % destinationRate;
        for (std::int64_t q = runStart; q < runEnd; ++q)
        {
            const std::int64_t index = kernelIndex (q);
            Kernel& k = kernels[(size_t) index].binade == binade ? kernels[(size_t) index] : kernelFor (index, rowStart + q);
            if (k.usable)
            {
                job.first = floorOfQuotient + k.bOffset - m + 1 + k.first - windowStart;
                job.weights = weights + index * taps;
                job.taps = k.count;
                job.destination = destination + rowStart + q;
                runLanes (job);
            }
            else
            {
                for (int lane = 0; lane < LaneJob::lanes; ++lane)
                    destination[rowStart + lane * laneStride + q] = directOutput (rowStart + lane * laneStride + q);
            }
            remainder += sourceRate;
            floorOfQuotient += remainder / destinationRate;
            remainder %= destinationRate;
        }
    }

    const float* source;
    const std::int64_t sourceFrames;
    const int sourceRate;
    float* destination;
    const std::int64_t destinationFrames;
    const int destinationRate;
    const RunLanes runLanes;
    const float* table;
    const double h;
    const std::int64_t m;
    const double tableScale;
    const std::int64_t taps;
    std::int64_t period = 1, step = 1;  // the rates reduced: step input samples per period outputs
    std::int64_t rowLength = 1, slicePhases = 1, firstPhase = 0;
    std::int64_t interiorStart = 0, interiorEnd = 0;
    std::array<Kernel, maxKernels> kernels {};
    std::array<double, scratchDoubles> scratch;
    double* weights = nullptr;
    double* windows = nullptr;
};

bool cpuHasAvx2()
{
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_cpu_supports ("avx2");
#else
    return false;
#endif
}
} // namespace

namespace resampling
{
void runLanesPortable (const LaneJob& job) noexcept
{
    // Two blocks at a time: eight independent sums.
    for (int block = 0; block < LaneJob::blocks; block += 2)
    {
        const double* a = job.windows + (size_t) block * job.blockStride + 4 * job.first;
        const double* b = a + job.blockStride;
        double sums[8] = {};
        for (int r = 0; r < job.taps; ++r)
        {
            const double w = job.weights[r];
#pragma GCC unroll 4
            for (int lane = 0; lane < 4; ++lane)
            {
                sums[lane] += a[4 * r + lane] * w;
                sums[4 + lane] += b[4 * r + lane] * w;
            }
        }
        for (int lane = 0; lane < 8; ++lane)
            job.destination[(4 * block + lane) * job.laneStride] = (float) (sums[lane] * job.scale);
    }
}
} // namespace resampling

const float* ResamplerKernel::table()
{
    // Built once, thread-safely, on the first use from any thread.
    static const std::vector<float> kernel = buildTable();
    return kernel.data();
}

bool isResamplerPathAvailable (ResamplerPath path)
{
    static const bool avx2 = resampling::avx2LanesBuilt() && cpuHasAvx2();
    return path == ResamplerPath::portable || avx2;
}

void resample (const float* source, std::int64_t sourceFrames, int sourceRate, float* destination,
               std::int64_t destinationFrames, int destinationRate)
{
    resample (source, sourceFrames, sourceRate, destination, destinationFrames, destinationRate,
              isResamplerPathAvailable (ResamplerPath::avx2) ? ResamplerPath::avx2 : ResamplerPath::portable);
}

void resample (const float* source, std::int64_t sourceFrames, int sourceRate, float* destination,
               std::int64_t destinationFrames, int destinationRate, ResamplerPath path)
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
    const bool avx2 = path == ResamplerPath::avx2 && isResamplerPathAvailable (ResamplerPath::avx2);
    Conversion (source, sourceFrames, sourceRate, destination, destinationFrames, destinationRate,
                avx2 ? resampling::runLanesAvx2 : resampling::runLanesPortable)
        .run();
}
} // namespace marrowick
