// bench-deps: qv_audio soxr
// 60 s of stereo 44.1 kHz converted to 48 kHz: the project's resampler (the path it picks, and its
// portable path) beside libsoxr at its very-high-quality setting, in one run, as frames per second
// each and as ratios to libsoxr.
#include "RunCounterReporter.h"

#include "audio/Resampler.h"

#include <benchmark/benchmark.h>
#include <soxr.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
constexpr int sourceRate = 44100, destinationRate = 48000, seconds = 60, channels = 2;
// Counted per channel: 44100 * 60 = 2,646,000 frames in, and 2,880,000 out at the higher rate.
constexpr std::int64_t sourceFrames = (std::int64_t) sourceRate * seconds;
constexpr std::int64_t destinationFrames = (std::int64_t) destinationRate * seconds;

// One buffer per channel, not interleaved: a 440 Hz sine in the first and 550 Hz in the second,
// both at half of full scale. Built once and shared, so the resamplers convert identical samples.
const std::vector<std::vector<float>>& input()
{
    static const std::vector<std::vector<float>> channelsData = []
    {
        std::vector<std::vector<float>> data (channels, std::vector<float> ((size_t) sourceFrames));
        for (int c = 0; c < channels; ++c)
            for (std::int64_t i = 0; i < sourceFrames; ++i)
                data[(size_t) c][(size_t) i] = (float) (0.5 * std::sin (2.0 * M_PI * (440.0 + 110.0 * c) * (double) i / sourceRate));
        return data;
    }();
    return channelsData;
}

void convertWith (benchmark::State& state, bool portable)
{
    // Allocated once, outside the timing. Both channels are written to the same buffer, the second
    // over the first, because the time matters here and not the sound.
    std::vector<float> out ((size_t) destinationFrames);
    for (auto _ : state)
        for (const auto& channel : input())
        {
            if (portable)
                marrowick::resample (channel.data(), sourceFrames, sourceRate, out.data(), destinationFrames, destinationRate,
                                     marrowick::ResamplerPath::portable);
            else
                marrowick::resample (channel.data(), sourceFrames, sourceRate, out.data(), destinationFrames, destinationRate);
            benchmark::DoNotOptimize (out.data());
        }
    // One iteration converts both channels but counts 2,646,000 frames, so the rate is in stereo
    // frames. The flag multiplies by the iterations and divides by the measured time: 0.1 s per
    // iteration gives 26,460,000 a second.
    state.counters["frames_per_second"] = benchmark::Counter ((double) sourceFrames, benchmark::Counter::kIsIterationInvariantRate);
}

void projectResampler (benchmark::State& state) { convertWith (state, false); }
void projectResamplerPortable (benchmark::State& state) { convertWith (state, true); }

void soxrVeryHighQuality (benchmark::State& state)
{
    std::vector<float> out ((size_t) destinationFrames);
    // Interleaved and separate layouts are the same thing for one channel, which is how
    // soxr_oneshot is called below, matching the channel-by-channel work in convertWith.
    const auto io = soxr_io_spec (SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const auto quality = soxr_quality_spec (SOXR_VHQ, 0);
    for (auto _ : state)
        for (const auto& channel : input())
        {
            size_t done = 0;
            // The one-shot call sets up and tears down a converter each time, so that cost is part
            // of libsoxr's figure.
            soxr_oneshot (sourceRate, destinationRate, 1, channel.data(), (size_t) sourceFrames, nullptr, out.data(),
                          (size_t) destinationFrames, &done, &io, &quality, nullptr);
            benchmark::DoNotOptimize (out.data());
        }
    state.counters["frames_per_second"] = benchmark::Counter ((double) sourceFrames, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK (projectResampler)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (projectResamplerPortable)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (soxrVeryHighQuality)->Unit (benchmark::kMillisecond)->MinTime (2.0);

} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    // The name must match the counter that the benchmarks set.
    benchreport::RunCounterReporter reporter ("frames_per_second");
    benchmark::RunSpecifiedBenchmarks (&reporter);
    // Dividing by the source rate gives seconds of sound converted per second: 26,460,000 / 44100
    // is 600x.
    for (const auto& [name, rate] : reporter.values)
        std::printf ("%-22s %14.0f stereo frames/s (%.0fx real time)\n", name.c_str(), rate, rate / sourceRate);
    // Guards the divisions below. These are ratios of rates, not times, so above 1 means faster
    // than libsoxr.
    if (const double soxr = reporter.valueOf ("soxrVeryHighQuality"); soxr > 0)
    {
        std::printf ("project resampler / libsoxr VHQ: %.3fx\n", reporter.valueOf ("projectResampler") / soxr);
        std::printf ("project resampler, portable path / libsoxr VHQ: %.3fx\n", reporter.valueOf ("projectResamplerPortable") / soxr);
    }
    return 0;
}
