#include "AllocationCounter.h"
#include "ReferenceDsp.h"

#include "audio/Resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>
#include <thread>
#include <vector>

using namespace marrowick;

namespace
{
std::vector<float> tone (double frequency, int rate, int frames)
{
    std::vector<float> samples ((size_t) frames);
    for (int i = 0; i < frames; ++i)
        samples[(size_t) i] = (float) std::sin (2.0 * M_PI * frequency * i / rate);
    return samples;
}

std::vector<float> convert (const std::vector<float>& source, int from, int to, std::int64_t frames = -1)
{
    if (frames < 0)
        frames = (std::int64_t) std::llround ((double) source.size() * to / from);
    std::vector<float> out ((size_t) frames, -99.0f);
    resample (source.data(), (std::int64_t) source.size(), from, out.data(), frames, to);
    return out;
}

// The largest absolute value away from the ends, where the kernel sees the whole input.
float interiorPeak (const std::vector<float>& samples, size_t margin = 200)
{
    float peak = 0;
    for (size_t i = margin; i + margin < samples.size(); ++i)
        peak = std::max (peak, std::abs (samples[i]));
    return peak;
}

TEST (ResamplerTest, KernelTableHoldsTheWindowedSinc)
{
    const float* table = ResamplerKernel::table();
    EXPECT_EQ (ResamplerKernel::tableSize, 16386);
    EXPECT_FLOAT_EQ (table[0], 1.0f);
    EXPECT_NEAR (table[256], 0.63596, 1e-5);
    EXPECT_NEAR (table[768], -0.21024, 1e-5);
    for (int x = 1; x < 32; ++x)
        EXPECT_NEAR (table[x * 512], 0.0, 1e-7) << x;
    EXPECT_EQ (table[16384], 0.0f);
    EXPECT_EQ (table[16385], 0.0f);
}

TEST (ResamplerTest, EqualRatesCopyAndZeroFill)
{
    const std::vector<float> source { 0.5f, -0.25f, 1.0f };
    EXPECT_EQ (convert (source, 44100, 44100, 5), (std::vector<float> { 0.5f, -0.25f, 1.0f, 0.0f, 0.0f }));
    EXPECT_EQ (convert (source, 48000, 48000, 2), (std::vector<float> { 0.5f, -0.25f }));
}

TEST (ResamplerTest, UpsampledSineKeepsItsPeakAndShape)
{
    const auto out = convert (tone (1000.0, 44100, 44100), 44100, 48000);
    ASSERT_EQ (out.size(), 48000u);
    EXPECT_NEAR (interiorPeak (out), 1.0f, 1e-5);
    // At 48 kHz a 1 kHz period is 48 samples, so the ideal output is known exactly.
    const auto ideal = tone (1000.0, 48000, 48000);
    double deviation = 0;
    for (size_t i = 200; i + 200 < out.size(); ++i)
        deviation = std::max (deviation, (double) std::abs (out[i] - ideal[i]));
    EXPECT_LT (deviation, 1e-4);
}

TEST (ResamplerTest, ConstantInputStaysConstant)
{
    const std::vector<float> ones (20000, 1.0f);
    struct Case
    {
        int from, to;
    };
    for (auto c : { Case { 44100, 48000 }, Case { 48000, 44100 }, Case { 96000, 48000 }, Case { 44100, 96000 } })
    {
        const auto out = convert (ones, c.from, c.to);
        for (size_t i = 200; i + 200 < out.size(); ++i)
            ASSERT_NEAR (out[i], 1.0f, 1e-5) << c.from << " to " << c.to << " at " << i;
    }
}

TEST (ResamplerTest, DownsamplingRemovesToneAboveTheNewNyquist)
{
    const auto out = convert (tone (30000.0, 96000, 96000), 96000, 48000);
    ASSERT_EQ (out.size(), 48000u);
    EXPECT_LT (interiorPeak (out), 1e-5f); // about -118 dB
    // The same filter passes a tone well inside the band.
    EXPECT_NEAR (interiorPeak (convert (tone (1000.0, 96000, 96000), 96000, 48000)), 1.0f, 1e-4);
}

TEST (ResamplerTest, FirstOutputReadsNoInputBeforeTheStart)
{
    // A NaN just before the source would poison any sum that read it.
    std::vector<float> padded (200, 0.25f);
    padded[0] = std::nanf ("");
    std::vector<float> out (100);
    resample (padded.data() + 1, 199, 44100, out.data(), 100, 48000);
    for (float v : out)
        EXPECT_FALSE (std::isnan (v));

    // Output 0 is centred on input 0 and sums inputs 0 to 32: changing input 33 leaves it alone.
    std::vector<float> a (100, 0.0f), b (100, 0.0f);
    a[0] = b[0] = 1.0f;
    b[33] = 1000.0f;
    float outA = 0, outB = 0;
    resample (a.data(), 100, 44100, &outA, 1, 48000);
    resample (b.data(), 100, 44100, &outB, 1, 48000);
    EXPECT_EQ (outA, outB);
    EXPECT_FLOAT_EQ (outA, 1.0f);
}

TEST (ResamplerTest, ConcurrentConversionsAgree)
{
    const auto source = tone (440.0, 44100, 20000);
    const auto expected = convert (source, 44100, 48000);
    std::vector<std::vector<float>> results (4);
    std::vector<std::thread> threads;
    for (auto& r : results)
        threads.emplace_back ([&] { r = convert (source, 44100, 48000); });
    for (auto& t : threads)
        t.join();
    for (const auto& r : results)
        EXPECT_EQ (r, expected);
}

// Noise with a few exact zeros, tiny and large values among it.
std::vector<float> noise (std::int64_t frames, int seed)
{
    juce::Random random (seed);
    std::vector<float> samples ((size_t) frames);
    for (auto& v : samples)
    {
        const int kind = random.nextInt (100);
        v = kind == 0 ? 0.0f : kind == 1 ? 1e-39f * random.nextFloat() : kind == 2 ? 1e30f * (random.nextFloat() - 0.5f)
                                                                         : random.nextFloat() * 2.0f - 1.0f;
    }
    return samples;
}

// The first index where a differs from the start of b in its bits, or a.size().
size_t firstDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp (&a[i], &b[i], sizeof (float)) != 0)
            return i;
    return a.size();
}

// Every path against the formula worked out tap by tap, for each project rate from common, odd and
// extreme source rates. The lengths reach past sixteen rows of outputs that share their weights and
// past several powers of two of the input position, and some destinations run past the input.
class ResamplerPaths : public ::testing::TestWithParam<int>
{
};

TEST_P (ResamplerPaths, GiveTheFormulasSamplesBitForBit)
{
    const int to = GetParam();
    std::vector<int> sources { 8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000, 352800, 384000 };
    sources.push_back (to == 48000 ? 44101 : to == 44100 ? 8001 : 383999);

    std::vector<ResamplerPath> paths { ResamplerPath::portable };
    if (isResamplerPathAvailable (ResamplerPath::avx2))
        paths.push_back (ResamplerPath::avx2);
    else
        ADD_FAILURE() << "this processor has no AVX2: only the portable path is checked";

    for (const int from : sources)
    {
        if (from == to)
            continue;
        // Seventeen periods of outputs where that is not too much work for the tap-by-tap formula.
        const std::int64_t period = to / std::gcd (from, to);
        const std::int64_t taps = 2 * (std::int64_t) std::ceil (32.0 * std::max (1.0, (double) from / to));
        const std::int64_t outputs = std::clamp<std::int64_t> (17 * period + 3000, 20000, 50000000 / taps);
        const auto sourceFrames = (std::int64_t) ((double) outputs * from / to);
        const auto source = noise (sourceFrames, from);
        // An output does not depend on how many follow it, so the longer reference serves both lengths.
        std::vector<float> expected ((size_t) outputs + 700);
        reference::resample (source.data(), sourceFrames, from, expected.data(), outputs + 700, to);
        for (std::int64_t frames : { outputs, outputs + 700 })
            for (auto path : paths)
            {
                std::vector<float> out ((size_t) frames, -99.0f);
                resample (source.data(), sourceFrames, from, out.data(), frames, to, path);
                const auto at = firstDifference (out, expected);
                ASSERT_EQ (at, out.size()) << from << " to " << to << ", " << frames << " frames, path " << (int) path << ": "
                                           << out[at] << " instead of " << expected[at];
            }
    }
}

INSTANTIATE_TEST_SUITE_P (ProjectRates, ResamplerPaths, ::testing::Values (44100, 48000, 96000));

TEST (ResamplerTest, ConvertingAllocatesNothingOnceTheTableExists)
{
    const auto source = noise (50000, 3);
    std::vector<float> out (60000);
    ResamplerKernel::table();
    for (auto path : { ResamplerPath::portable, ResamplerPath::avx2 })
        for (int from : { 44100, 384000, 44101 })
        {
            qvtest::AllocationScope scope;
            resample (source.data(), (std::int64_t) source.size(), from, out.data(), (std::int64_t) out.size(), 48000, path);
            EXPECT_EQ (scope.allocations(), 0u) << from;
        }
}
} // namespace
