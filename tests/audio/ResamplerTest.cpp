#include "audio/Resampler.h"

#include <gtest/gtest.h>

#include <cmath>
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
} // namespace
