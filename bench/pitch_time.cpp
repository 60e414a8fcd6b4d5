// bench-deps: qv_audio
// 60 s of stereo 48 kHz stretched by 1.25 and shifted by +3 semitones: the pitch/time processor with
// its default and cheaper presets, the LAB's clip render (the same file read from a package, rendered
// and written into its cache, verified and hashed), beside Debian's Rubber Band command-line tool doing the same file
// in the same run (its R3 engine, with its standard and its short window), each as a multiple of
// real time, and the processor's speed as a ratio to the tool's. Each runs three times, interleaved
// in random order so that the processor and the tool meet the same machine load; the medians are
// compared.
#include "audio/ClipPitchTime.h"
#include "audio/PitchTimeProcessor.h"
#include "core/ContentId.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr int rate = 48000, seconds = 60, channels = 2;
constexpr double ratio = 1.25, semitones = 3.0;

// Music-like material: a few held tones with a beat of noise bursts over them.
const marrowick::lab::PitchTimeInput& input()
{
    static const marrowick::lab::PitchTimeInput data = [] {
        marrowick::lab::PitchTimeInput in;
        in.sampleRate = rate;
        std::mt19937 generator (3);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        const auto frames = (size_t) rate * seconds;
        for (int c = 0; c < channels; ++c)
        {
            std::vector<float> samples (frames);
            for (size_t i = 0; i < frames; ++i)
            {
                const double t = (double) i / rate;
                const double tones = 0.15 * std::sin (2 * M_PI * 110.0 * t) + 0.1 * std::sin (2 * M_PI * 329.6 * t + c)
                                     + 0.05 * std::sin (2 * M_PI * 1318.5 * t);
                const double beat = std::fmod (t, 0.5);
                samples[i] = (float) (tones + (beat < 0.03 ? 0.3 * (1.0 - beat / 0.03) * noise (generator) : 0.0));
            }
            in.channels.push_back (std::move (samples));
        }
        return in;
    }();
    return data;
}

std::map<std::string, std::vector<double>> realTimeMultiples; // of every repetition

// Seconds of audio per second of wall time.
void recordMultiple (benchmark::State& state)
{
    state.counters["x_real_time"] = benchmark::Counter ((double) seconds, benchmark::Counter::kIsIterationInvariantRate);
}

void processor (benchmark::State& state)
{
    marrowick::lab::PitchTimeRequest request;
    request.timeRatio = ratio;
    request.semitones = semitones;
    request.quality = (int) state.range (0);
    for (auto _ : state)
    {
        const auto result = marrowick::lab::processPitchTime (input(), request, {}, nullptr, {});
        if (! result.ok())
            state.SkipWithError (result.message.toRawUTF8());
        benchmark::DoNotOptimize (result.channels.data());
    }
    recordMultiple (state);
}

const juce::File& workFolder()
{
    static const juce::File folder = [] {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("qv-pitch-time-bench", "");
        f.createDirectory();
        auto stream = std::make_unique<juce::FileOutputStream> (f.getChildFile ("in.wav"));
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.release(), rate, channels, 32, {}, 0));
        const float* pointers[] = { input().channels[0].data(), input().channels[1].data() };
        writer->writeFromFloatArrays (pointers, channels, (int) input().channels[0].size());
        return f;
    }();
    return folder;
}

// The tool in its own process, reading and writing float WAV files, with the processor's options: its
// offline mode, the R3 engine, the channels analysed together (--centre-focus) and no restart at a
// lower gain on clipping (the processor never limits its output either).
void rubberbandTool (benchmark::State& state)
{
    const auto in = workFolder().getChildFile ("in.wav");
    const auto out = workFolder().getChildFile ("out.wav");
    juce::StringArray command { "rubberband", "-q", "-3", "--centre-focus", "--ignore-clipping", "-t", juce::String (ratio), "-p",
                                juce::String (semitones) };
    if (state.range (0) == 1)
        command.add ("--window-short");
    command.add (in.getFullPathName());
    command.add (out.getFullPathName());
    for (auto _ : state)
    {
        juce::ChildProcess tool;
        if (! tool.start (command, 0) || ! tool.waitForProcessToFinish (600000) || tool.getExitCode() != 0)
            state.SkipWithError ("the rubberband tool did not run (install rubberband-cli)");
    }
    recordMultiple (state);
}

// The clip render as the LAB runs it for a clip of the whole file: file in, cache file out. The
// render left by the previous round is removed first, outside the timing, so each round renders.
void clipRender (benchmark::State& state)
{
    const auto package = workFolder();
    marrowick::lab::Asset asset;
    asset.path = "in.wav";
    asset.sha256 = marrowick::sha256OfFile (package.getChildFile (asset.path));
    asset.sampleRate = rate;
    asset.channels = channels;
    asset.frames = (int64_t) rate * seconds;
    marrowick::lab::PitchTimeSettings settings;
    settings.pitchSemitones = semitones;
    settings.timeRatio = ratio;
    for (auto _ : state)
    {
        state.PauseTiming();
        package.getChildFile ("cache").deleteRecursively();
        state.ResumeTiming();
        const auto render = marrowick::lab::renderClipPitchTime (package, asset, 0, asset.frames, rate, settings, nullptr, {});
        if (! render.ok || render.reused)
            state.SkipWithError (render.ok ? "the render came from the cache" : render.error.toRawUTF8());
    }
    recordMultiple (state);
}

BENCHMARK (clipRender)->Name ("clip-render/default")->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (1)->Repetitions (3)->ReportAggregatesOnly (false);
BENCHMARK (processor)->Name ("processor/default")->Arg (0)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (1)->Repetitions (3)->ReportAggregatesOnly (false);
BENCHMARK (processor)->Name ("processor/cheaper")->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (1)->Repetitions (3)->ReportAggregatesOnly (false);
BENCHMARK (rubberbandTool)->Name ("rubberband-tool/R3")->Arg (0)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (1)->Repetitions (3)->ReportAggregatesOnly (false);
BENCHMARK (rubberbandTool)->Name ("rubberband-tool/R3-short-window")->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (1)->Repetitions (3)->ReportAggregatesOnly (false);

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
            if (const auto found = run.counters.find ("x_real_time");
                found != run.counters.end() && run.run_type == Run::RT_Iteration && ! run.error_occurred)
                realTimeMultiples[run.run_name.function_name].push_back (found->second.value);
    }
};
} // namespace

double medianOf (std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort (v.begin(), v.end());
    return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
}

int main (int argc, char** argv)
{
    // Interleaved unless the command line says otherwise (a later flag wins).
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments (argv, argv + argc);
    arguments.insert (arguments.begin() + 1, interleave);
    int count = (int) arguments.size();
    benchmark::Initialize (&count, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    for (const auto& [name, multiples] : realTimeMultiples)
        std::printf ("%-32s %7.1fx real time (median of %zu)\n", name.c_str(), medianOf (multiples), multiples.size());
    const auto ratioOf = [] (const char* ours, const char* tool) {
        const auto a = realTimeMultiples.find (ours), b = realTimeMultiples.find (tool);
        if (a != realTimeMultiples.end() && b != realTimeMultiples.end() && medianOf (b->second) > 0)
            std::printf ("%s / %s: %.2fx\n", ours, tool, medianOf (a->second) / medianOf (b->second));
    };
    ratioOf ("processor/default", "rubberband-tool/R3");
    ratioOf ("processor/cheaper", "rubberband-tool/R3-short-window");
    ratioOf ("clip-render/default", "rubberband-tool/R3");
    workFolder().deleteRecursively();
    return 0;
}
