// bench-deps: qv_audio qv_model
// Cost of the "osken" dynamics insert per 256-frame stereo block at 48 kHz, as a share of the
// block's real-time budget (256 / 48000 s): full band, two and three bands, the oversampled clip,
// and full band while a view shows the spectra (the only case that analyses them). Each iteration
// also runs JUCE's dsp::Compressor followed by dsp::Limiter on the same block, timed apart, so
// both figures and their ratio come from the same run under the same load.
#include "RunCounterReporter.h"
#include "audio/effects/EffectDsp.h"
#include "audio/effects/OskenDsp.h"
#include "model/EffectCatalogue.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace marrowick::lab;

namespace
{
constexpr int block = 256;
constexpr double rate = 48000.0;
constexpr double budgetSeconds = block / rate;

// A second of programme: two tones with a beating envelope and noise, loud enough to be compressed.
struct Programme
{
    std::vector<float> left, right;

    Programme() : left ((size_t) rate), right ((size_t) rate)
    {
        juce::Random r (3);
        for (size_t i = 0; i < left.size(); ++i)
        {
            const float t = (float) i / (float) rate;
            const float envelope = 0.3f + 0.7f * std::abs (std::sin (6.0f * t));
            left[i] = envelope * (0.6f * std::sin (2.0f * 3.14159f * 110.0f * t) + 0.2f * (r.nextFloat() - 0.5f));
            right[i] = envelope * (0.5f * std::sin (2.0f * 3.14159f * 3300.0f * t) + 0.2f * (r.nextFloat() - 0.5f));
        }
    }
};

struct JuceDynamics
{
    juce::dsp::Compressor<float> compressor;
    juce::dsp::Limiter<float> limiter;

    JuceDynamics()
    {
        const juce::dsp::ProcessSpec spec { rate, (juce::uint32) block, 2 };
        compressor.prepare (spec);
        compressor.setThreshold (-18.0f);
        compressor.setRatio (4.0f);
        compressor.setAttack (10.0f);
        compressor.setRelease (120.0f);
        limiter.prepare (spec);
        limiter.setThreshold (-1.0f);
        limiter.setRelease (100.0f);
    }

    void process (float* left, float* right)
    {
        float* channels[2] = { left, right };
        juce::dsp::AudioBlock<float> audio (channels, 2, (size_t) block);
        juce::dsp::ProcessContextReplacing<float> context (audio);
        compressor.process (context);
        limiter.process (context);
    }
};

double secondsOf (const std::chrono::steady_clock::time_point& begin)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - begin).count();
}

enum class Variant
{
    fullBand,
    twoBands,
    threeBands,
    oversampledClip,
    fullBandShowingSpectra
};

void oskenBlock (benchmark::State& state, Variant variant)
{
    auto values = findEffectType ("osken")->defaultParameters();
    const auto& type = *findEffectType ("osken");
    values[(size_t) type.paramIndex ("amount")] = 1.0f;
    if (variant == Variant::twoBands)
        values[(size_t) type.paramIndex ("bandMode")] = 1.0f;  // "2-BAND"
    if (variant == Variant::threeBands)
        values[(size_t) type.paramIndex ("bandMode")] = 2.0f;  // "3-BAND"
    if (variant == Variant::oversampledClip)
        values[(size_t) type.paramIndex ("quality")] = 2.0f;   // "OVERSAMPLED", full band, soft clip
    auto osken = createEffectDsp ("osken");
    osken->prepare (rate);
    osken->setParams (values.data(), (int32_t) values.size());
    osken->reset();
    if (variant == Variant::fullBandShowingSpectra)
        watchOskenSpectrum (*osken);
    JuceDynamics reference;

    const Programme programme;
    float left[block], right[block], juceLeft[block], juceRight[block];
    size_t position = 0;
    double oskenSeconds = 0.0, juceSeconds = 0.0;
    for (auto _ : state)
    {
        std::copy_n (programme.left.data() + position, block, left);
        std::copy_n (programme.right.data() + position, block, right);
        std::copy_n (left, block, juceLeft);
        std::copy_n (right, block, juceRight);
        position = (position + block) % (programme.left.size() - block);

        auto begin = std::chrono::steady_clock::now();
        osken->process (left, right, block);
        benchmark::DoNotOptimize (left);
        oskenSeconds += secondsOf (begin);

        begin = std::chrono::steady_clock::now();
        reference.process (juceLeft, juceRight);
        benchmark::DoNotOptimize (juceLeft);
        juceSeconds += secondsOf (begin);
    }
    const double blocks = (double) std::max<benchmark::IterationCount> (state.iterations(), 1);
    state.counters["osken_budget_percent"] = 100.0 * oskenSeconds / blocks / budgetSeconds;
    state.counters["juce_budget_percent"] = 100.0 * juceSeconds / blocks / budgetSeconds;
    state.counters["osken_per_juce"] = juceSeconds > 0.0 ? oskenSeconds / juceSeconds : 0.0;
    state.SetLabel ("vs juce Compressor+Limiter");
}

// budget_percent = 100 x processing time per block / 5.33 ms; osken_per_juce = OSKEN time / JUCE time.
BENCHMARK_CAPTURE (oskenBlock, fullBand, Variant::fullBand)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (oskenBlock, twoBands, Variant::twoBands)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (oskenBlock, threeBands, Variant::threeBands)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (oskenBlock, oversampledClip, Variant::oversampledClip)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (oskenBlock, fullBandShowingSpectra, Variant::fullBandShowingSpectra)->Unit (benchmark::kMicrosecond);
} // namespace

// Keeps each benchmark's ratio: of its run, or of the median when the runs are repeated.
class RatioReporter : public benchreport::RunCounterReporter
{
public:
    RatioReporter() : RunCounterReporter ("osken_per_juce") {}

    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
            if (run.aggregate_name.empty() || run.aggregate_name == "median")
                if (const auto found = run.counters.find ("osken_per_juce"); found != run.counters.end())
                    values[run.run_name.function_name] = found->second.value;
    }
};

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    for (const auto& [name, ratio] : reporter.values)
        std::printf ("%-34s OSKEN / JUCE Compressor+Limiter: %.2fx\n", name.c_str(), ratio);
    return 0;
}
