// bench-deps: qv_audio qv_model qv_core qv_platform
// Offline render speed of a 24-track, three-minute project at 48 kHz (95 back-to-back stereo clips
// of two seconds per track, crossfading over 100 ms), as a multiple of real time: with an active
// channel EQ on every track, and with the EQ plus two inserts (stereo filter, distortion).
//
// BM_OfflineRender renders the whole project in 8192-frame blocks as the bounce does (x_realtime:
// the tracks shared out over the render's threads), then on one thread (x_realtime_1thread), and
// in the same iteration the same mix through JUCE on one thread: the clips mixed by hand and each
// track run through a juce::dsp::ProcessorChain that does the same work (a TPT state variable low
// pass for the filter, gain and a tanh wave shaper for the distortion, one IIR peak filter for the
// EQ, whose other bands are flat and skipped by ours too), in 8192-frame blocks.
// ratio_1thread = JUCE's time / ours on one thread (above 1: ours is faster).
//
// BM_Bounce is the whole bounce: render, WAV file, its SHA-256 and the provenance sidecar.
#include "BenchMix.h"

#include "audio/OfflineBounce.h"
#include "audio/StripParallelRender.h"
#include "model/ProjectQueries.h"

#include <juce_dsp/juce_dsp.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

using namespace benchmix;

namespace
{
constexpr int tracks = 24;
constexpr int clipsPerTrack = 95;  // 95 x 1.9 s + 0.1 s = 180.6 s
constexpr int block = renderBlockFrames;

Mix arrangement (bool inserts)
{
    return makeArrangement (tracks, clipsPerTrack, true, inserts ? std::vector<const char*> { "stereo-filter", "distortion" }
                                                                 : std::vector<const char*> {});
}

using Peak = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>>;
using Shaper = juce::dsp::WaveShaper<float, float (*) (float)>;
using EqChain = juce::dsp::ProcessorChain<Peak>;
using InsertChain = juce::dsp::ProcessorChain<juce::dsp::StateVariableTPTFilter<float>, juce::dsp::Gain<float>, Shaper, Peak>;

float tanhShape (float x) { return std::tanh (x); }

// The index of the EQ, the last processor of each chain.
template <typename Chain>
constexpr size_t eqIndex = std::is_same_v<Chain, InsertChain> ? 3 : 0;

template <typename Chain>
void prepareChain (Chain& chain)
{
    const juce::dsp::ProcessSpec spec { (double) rate, (juce::uint32) block, 2 };
    chain.prepare (spec);
    auto& eq = chain.template get<eqIndex<Chain>>();
    *eq.state = *juce::dsp::IIR::Coefficients<float>::makePeakFilter ((double) rate, 2500.0, 1.0, juce::Decibels::decibelsToGain (3.0f));
    if constexpr (std::is_same_v<Chain, InsertChain>)
    {
        auto& filter = chain.template get<0>();
        filter.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
        filter.setCutoffFrequency (2000.0f);
        filter.setResonance (0.745f);
        chain.template get<1>().setGainDecibels (12.0f);
        chain.template get<2>().functionToUse = tanhShape;
    }
}

// The same arrangement mixed without the snapshot: clip gains, fades and the balance pan by hand,
// each track through its JUCE chain, summed.
template <typename Chain>
class JuceMix
{
public:
    explicit JuceMix (const Mix& m) : mix (m), chains ((size_t) tracks), track (2, block)
    {
        for (auto& chain : chains)
            prepareChain (chain);
        for (const auto& a : m.project.assets)
            assets[a.sha256] = &m.media.at (a.sha256)->audio;
    }

    void render (int64_t start, float* left, float* right, int n)
    {
        juce::FloatVectorOperations::clear (left, n);
        juce::FloatVectorOperations::clear (right, n);
        for (size_t t = 0; t < mix.project.tracks.size(); ++t)
        {
            const auto& tr = mix.project.tracks[t];
            track.clear();
            const float panLeft = (float) std::min (1.0, 1.0 - tr.pan), panRight = (float) std::min (1.0, 1.0 + tr.pan);
            for (const auto& clip : tr.clips)
                addClip (clip, start, n, panLeft, panRight);
            juce::dsp::AudioBlock<float> audio (track.getArrayOfWritePointers(), 2, (size_t) n);
            chains[t].process (juce::dsp::ProcessContextReplacing<float> (audio));
            juce::FloatVectorOperations::add (left, track.getReadPointer (0), n);
            juce::FloatVectorOperations::add (right, track.getReadPointer (1), n);
        }
    }

    void reset()
    {
        for (auto& chain : chains)
            chain.reset();
    }

private:
    void addClip (const Clip& clip, int64_t start, int n, float panLeft, float panRight)
    {
        const int64_t from = std::max (start, clip.timelineStartFrame);
        const int64_t to = std::min (start + n, clip.timelineStartFrame + clip.timelineDurationFrames);
        if (from >= to)
            return;
        const auto& audio = *assets.at (clip.assetSha256);
        const int64_t offset = clip.sourceInFrame - clip.timelineStartFrame;
        for (int c = 0; c < 2; ++c)
        {
            const float pan = c == 0 ? panLeft : panRight;
            const float* in = audio.getReadPointer (c) + (from + offset);
            float* out = track.getWritePointer (c) + (from - start);
            for (int64_t i = 0; i < to - from; ++i)
            {
                const int64_t d = from + i - clip.timelineStartFrame;
                float g = pan;
                if (d < clip.fadeInFrames)
                    g *= (float) std::sin ((double) d / (double) clip.fadeInFrames * juce::MathConstants<double>::halfPi);
                if (clip.timelineDurationFrames - d <= clip.fadeOutFrames)
                    g *= (float) std::sin ((double) (clip.timelineDurationFrames - d - 1) / (double) clip.fadeOutFrames * juce::MathConstants<double>::halfPi);
                out[i] += in[i] * g;
            }
        }
    }

    const Mix& mix;
    std::vector<Chain> chains;
    juce::AudioBuffer<float> track;
    std::map<juce::String, const juce::AudioBuffer<float>*> assets;
};

template <typename Render>
double timeWholeProject (int64_t length, juce::AudioBuffer<float>& out, Render&& render)
{
    const auto begin = std::chrono::steady_clock::now();
    for (int64_t p = 0; p < length; p += block)
    {
        const int n = (int) std::min<int64_t> (block, length - p);
        render (p, out.getWritePointer (0), out.getWritePointer (1), n);
        benchmark::DoNotOptimize (out.getReadPointer (0));
    }
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - begin).count();
}

template <typename Chain>
void runComparison (benchmark::State& state, const Mix& mix)
{
    const auto length = projectEndFrame (mix.project);
    const double seconds = (double) length / rate;
    JuceMix<Chain> reference (mix);
    juce::AudioBuffer<float> out (2, block);
    double shared = 0.0, single = 0.0, theirs = 0.0;
    for (auto _ : state)
    {
        const auto snapshot = buildMixSnapshot (mix.project, mix.media, nullptr, false);
        snapshot->reset();
        {
            StripParallelRender render (*snapshot, block, StripParallelRender::defaultThreads());
            shared += timeWholeProject (length, out, [&] (int64_t p, float* l, float* r, int n) { render.render (p, l, r, n); });
        }
        snapshot->reset();
        single += timeWholeProject (length, out, [&] (int64_t p, float* l, float* r, int n) { snapshot->render (p, l, r, n, nullptr); });
        reference.reset();
        theirs += timeWholeProject (length, out, [&] (int64_t p, float* l, float* r, int n) { reference.render (p, l, r, n); });
    }
    const auto iterations = (double) state.iterations();
    state.counters["x_realtime"] = seconds * iterations / shared;
    state.counters["x_realtime_1thread"] = seconds * iterations / single;
    state.counters["juce_x_realtime"] = seconds * iterations / theirs;
    state.counters["ratio_1thread"] = theirs / single;
    state.counters["threads"] = StripParallelRender::defaultThreads();
}

void BM_OfflineRender (benchmark::State& state)
{
    const bool inserts = state.range (0) != 0;
    const auto mix = arrangement (inserts);
    if (inserts)
        runComparison<InsertChain> (state, mix);
    else
        runComparison<EqChain> (state, mix);
    state.SetLabel (inserts ? "24 tracks x 3 min, EQ + filter + distortion" : "24 tracks x 3 min, clips + EQ");
}

void BM_Bounce (benchmark::State& state)
{
    const bool inserts = state.range (0) != 0;
    auto mix = arrangement (inserts);
    mix.project.projectId = uuid (999999);
    const double seconds = (double) projectEndFrame (mix.project) / rate;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("qv-bounce-bench", "");
    double total = 0.0;
    int n = 0;
    for (auto _ : state)
    {
        const auto target = folder.getChildFile ("mix" + juce::String (n++) + ".wav");
        const auto snapshot = buildMixSnapshot (mix.project, mix.media, nullptr, false);
        const auto begin = std::chrono::steady_clock::now();
        const auto result = bounceOffline (mix.project, *snapshot, target, nullptr);
        total += std::chrono::duration<double> (std::chrono::steady_clock::now() - begin).count();
        if (! result.ok)
            state.SkipWithError (result.error.toRawUTF8());
        target.deleteFile();
        result.provenanceFile.deleteFile();
    }
    folder.deleteRecursively();
    state.counters["x_realtime"] = seconds * (double) state.iterations() / total;
    state.SetLabel (inserts ? "to WAV with sidecar, EQ + filter + distortion" : "to WAV with sidecar, clips + EQ");
}
} // namespace

// x_realtime = project length / render time; ratio_1thread = JUCE chain time / ours, both on one thread.
BENCHMARK (BM_OfflineRender)->ArgName ("inserts")->Arg (0)->Arg (1)->Iterations (3)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Bounce)->ArgName ("inserts")->Arg (0)->Arg (1)->Iterations (3)->Unit (benchmark::kMillisecond);
