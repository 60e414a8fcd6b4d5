#include "ReferenceReverb.h"

#include "audio/effects/reverb/DusklineEngine.h"
#include "audio/effects/reverb/FeedbackLines.h"
#include "audio/effects/reverb/LumetEngine.h"
#include "audio/effects/reverb/OnnefoldEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// The fast engines against their former forms (ReferenceReverb), over ten seconds of a noise
// burst, an impulse, a change of every control mid-way (so that the glides, the line lengths and
// the coefficient updates move) and blocks of random sizes from 1 to 300 frames, so that the
// engines' runs and chunks start and end anywhere in the update cadence.
namespace
{
using Make = std::function<std::unique_ptr<Tidewrack::IEngine>()>;
using MakeReference = std::unique_ptr<Tidewrack::IEngine> (*) (reference::Maths);

struct Output
{
    std::vector<float> left, right;
};

struct Run
{
    double rate = 48000.0;
    Tidewrack::EngineParameters first, second;
    bool mono = false;
    double seconds = 10.0;
};

Output render (Tidewrack::IEngine& engine, const Run& run)
{
    engine.prepare ({ run.rate, 256, 2 });
    engine.setParameters (run.first);
    const int frames = (int) (run.seconds * run.rate);
    Output out { std::vector<float> ((size_t) frames), std::vector<float> ((size_t) frames) };
    juce::Random noise (11);
    for (int i = 0; i < (int) (0.5 * run.rate); ++i)
    {
        out.left[(size_t) i] = 0.5f * (noise.nextFloat() - 0.5f);
        out.right[(size_t) i] = 0.5f * (noise.nextFloat() - 0.5f);
    }
    out.left[(size_t) (1.2 * run.rate)] = 1.0f;
    juce::Random sizes (5);
    for (int start = 0; start < frames;)
    {
        if (start >= (int) (2.0 * run.rate) && start - 300 < (int) (2.0 * run.rate))
            engine.setParameters (run.second);
        const int n = std::min (frames - start, 1 + sizes.nextInt (300));
        float* channels[] = { out.left.data() + start, out.right.data() + start };
        juce::dsp::AudioBlock<float> block (channels, run.mono ? 1 : 2, (size_t) n);
        engine.process (juce::dsp::ProcessContextReplacing<float> (block));
        start += n;
    }
    return out;
}

Tidewrack::EngineParameters params (float size, float tone, float lowDecay, float character)
{
    Tidewrack::EngineParameters p;
    p.size = size;
    p.tone = tone;
    p.lowDecay = lowDecay;
    p.character = character;
    return p;
}

// The defaults and each control at its ends, each one also moved mid-way; two other rates, a
// one-channel block.
std::vector<Run> runs()
{
    const auto defaults = params (0.5f, 0.5f, 0.5f, 0.0f);
    std::vector<Run> r;
    r.push_back ({ 48000.0, defaults, defaults });
    r.push_back ({ 48000.0, params (0.0f, 0.0f, 0.0f, 0.0f), params (1.0f, 1.0f, 1.0f, 1.0f) });
    r.push_back ({ 48000.0, params (1.0f, 1.0f, 1.0f, 1.0f), params (0.2f, 0.3f, 0.8f, 0.45f) });
    r.push_back ({ 48000.0, params (0.5f, 0.7f, 0.2f, 0.45f), params (0.5f, 0.7f, 0.2f, 0.9f) });
    r.push_back ({ 44100.0, params (0.8f, 0.4f, 0.6f, 0.3f), params (0.1f, 0.6f, 0.4f, 0.7f) });
    r.push_back ({ 96000.0, defaults, params (0.7f, 0.2f, 0.9f, 1.0f), false, 4.0 });
    r.push_back ({ 48000.0, params (0.3f, 0.5f, 0.5f, 0.6f), defaults, true });
    return r;
}

std::string describe (const Run& run)
{
    const auto text = [] (const Tidewrack::EngineParameters& p) {
        return std::to_string (p.size) + "/" + std::to_string (p.tone) + "/" + std::to_string (p.lowDecay) + "/" + std::to_string (p.character);
    };
    return std::to_string ((int) run.rate) + " Hz, " + text (run.first) + " then " + text (run.second) + (run.mono ? ", mono" : "");
}

struct EngineCase
{
    const char* name;
    Make make;
    MakeReference reference;
    reference::Maths maths;  // the sines and powers the engine uses
};

const EngineCase engines[] = {
    { "Duskline", [] { return std::make_unique<Tidewrack::DusklineEngine>(); }, reference::createDusklineEngine, reference::Maths::fast },
    { "Lumet", [] { return std::make_unique<Tidewrack::LumetEngine>(); }, reference::createLumetEngine, reference::Maths::fast },
    { "Onnefold", [] { return std::make_unique<Tidewrack::OnnefoldEngine>(); }, reference::createOnnefoldEngine, reference::Maths::libm },
};

// With the same sines and powers on both sides, what is left is the restructured arithmetic:
// the diffusers run a block at a time, the lines' loop filters four lanes at a time, the delays
// and crossfades planned ahead, the matrices as shuffles. It gives the former samples bit for bit
// (Onnefold, which kept libm's sine, those of the former engine as it was).
void expectSameSamples (const EngineCase& e)
{
    for (const auto& run : runs())
    {
        auto fast = e.make();
        auto former = e.reference (e.maths);
        const auto a = render (*fast, run), b = render (*former, run);
        for (size_t i = 0; i < a.left.size(); ++i)
        {
            ASSERT_EQ (a.left[i], b.left[i]) << e.name << ", " << describe (run) << ", left sample " << i;
            if (! run.mono)
            {
                ASSERT_EQ (a.right[i], b.right[i]) << e.name << ", " << describe (run) << ", right sample " << i;
            }
        }
    }
}

struct Difference
{
    double worst;   // the largest difference of a sample, as a fraction of the peak
    double whole;   // the difference's energy against the output's, dB
    double tail;    // the same over the second half of the run
};

Difference differenceOf (const Output& a, const Output& b, bool mono)
{
    const size_t half = a.left.size() / 2;
    double peak = 0.0, worst = 0.0, energy = 0.0, error = 0.0, tailEnergy = 0.0, tailError = 0.0;
    for (const int channel : { 0, 1 })
    {
        if (mono && channel == 1)
            continue;
        const auto& x = channel == 0 ? a.left : a.right;
        const auto& y = channel == 0 ? b.left : b.right;
        for (size_t i = 0; i < x.size(); ++i)
        {
            const double d = (double) x[i] - (double) y[i];
            peak = std::max (peak, std::abs ((double) y[i]));
            worst = std::max (worst, std::abs (d));
            energy += (double) y[i] * y[i];
            error += d * d;
            if (i >= half)
            {
                tailEnergy += (double) y[i] * y[i];
                tailError += d * d;
            }
        }
    }
    const auto db = [] (double e, double s) { return 10.0 * std::log10 (e / s + 1e-300); };
    return { worst / peak, db (error, energy), db (tailError, tailEnergy) };
}

// Against the former engines as they were, with libm's sines and powers.
//
// The fast sine and power are within 1 ulp of libm's (on more than 99 % of the arguments equal to
// them), but that is not bit for bit, and a line's delay in samples is a float of about 5000 (its
// ulp 1/2048 sample): one ulp of the sine moves the rounding of the delay to the next float now
// and then, and a read 1/2048 sample off moves a sample by that fraction of the difference of two
// neighbours. Circulating through the loop these differences add up over the tail. The former
// engine does the same when libm's results change by one ulp, which is what another machine's
// libm may give (libm's sinf on this machine differs from the correctly rounded sine on 0.1 % of
// the phases, its powf from the correctly rounded power as well): so the fast engine is held to
// the former engine's own spread, the difference between the former engine with libm and with
// correctly rounded sines and powers, measured on the same run. Sample by sample it may be up to 4
// times that spread (measured: at most 2.7 times); in energy, as the fast functions differ from
// libm on about seven times as many arguments as the correctly rounded ones do, it lies 10 to 20
// dB above the spread (measured: -96 to -76 dB of the output, whole run and tail), and is held
// below -70 dB. A fault (a coefficient, a line out of step by one sample, a wrong update sample)
// makes a difference of the order of the signal itself, 0 dB.
void expectWithinTheFormerEnginesSpread (const EngineCase& e)
{
    for (const auto& run : runs())
    {
        auto fast = e.make();
        auto former = e.reference (reference::Maths::libm);
        auto rounded = e.reference (reference::Maths::correctlyRounded);
        const auto a = render (*fast, run), b = render (*former, run), c = render (*rounded, run);
        const auto mine = differenceOf (a, b, run.mono), spread = differenceOf (c, b, run.mono);
        const auto where = std::string (e.name) + ", " + describe (run);
        EXPECT_LE (mine.worst, 4.0 * spread.worst) << where;
        EXPECT_LE (mine.whole, -70.0) << where;
        EXPECT_LE (mine.tail, -70.0) << where;
        std::cout << where << ": fast " << mine.worst << " of the peak, " << mine.whole << " dB, tail " << mine.tail
                  << " dB; the former's own spread " << spread.worst << ", " << spread.whole << " dB, tail " << spread.tail << " dB\n";
    }
}
} // namespace

TEST (ReverbEngineParity, DusklineGivesTheFormerSamplesWithTheSameMaths) { expectSameSamples (engines[0]); }
TEST (ReverbEngineParity, LumetGivesTheFormerSamplesWithTheSameMaths) { expectSameSamples (engines[1]); }
TEST (ReverbEngineParity, OnnefoldGivesTheFormerSamples) { expectSameSamples (engines[2]); }
TEST (ReverbEngineParity, DusklineStaysWithinTheFormerEnginesOwnSpread) { expectWithinTheFormerEnginesSpread (engines[0]); }
TEST (ReverbEngineParity, LumetStaysWithinTheFormerEnginesOwnSpread) { expectWithinTheFormerEnginesSpread (engines[1]); }

// A network's lines read a run of samples ahead when every delay is at least the run's length,
// and sample by sample (reading what the run itself wrote) when one is shorter: lines of 9 (or
// 25), 20, 45 and 300 samples in runs of 16 give the samples of the same lines stepped one sample
// at a time, in both paths. (The engines' lines are that short only below about 800 Hz, where their
// input diffusers no longer hold.)
TEST (ReverbEngineParity, NetworkRunsGiveTheSamplesOfOneSampleAtATime)
{
    using Tidewrack::Quad;
    const auto prepare = [] (Tidewrack::FeedbackLines<4>& network, float shortest) {
        const float lengths[] = { shortest, 20.0f, 45.0f, 300.0f };
        for (int i = 0; i < 4; ++i)
        {
            auto& line = network.lines[(size_t) i];
            line.prepare (48000.0, 0.1, 0.03, 3.0f + (float) i, 0.5f * (float) i);
            line.requestLength (lengths[i]);
            line.jumpToRequestedLength();
            network.setAllPass (i, Tidewrack::LineAllPass::design (48000.0, 900.0f + 100.0f * (float) i, 0.7f));
        }
        network.reset();
        const Tidewrack::DecayTimes t { 2.0f, 1.5f, 1.0f, 200.0f, 4000.0f };
        network.setDecay (t, Tidewrack::BandDecayFilter::crossoversFor (48000.0, t.lowHz, t.highHz), 48000.0);
    };
    for (const float shortest : { 9.0f, 25.0f })
    {
        Tidewrack::FeedbackLines<4> runs, singles;
        prepare (runs, shortest);
        prepare (singles, shortest);
        float depth[20];
        std::fill (depth, depth + 20, 0.05f);
        juce::Random noise (3);
        std::vector<float> fromRuns, fromSingles;
        for (int block = 0; block < 300; ++block)
        {
            float input[16];
            for (auto& x : input)
                x = block < 20 ? noise.nextFloat() - 0.5f : 0.0f;
            const auto matrix = [&] (std::vector<float>& out, float x) {
                return [&out, x] (int, const Quad* r, Quad* v, Quad* in) {
                    v[0] = __builtin_shufflevector (r[0], r[0], 1, 2, 3, 0) * 0.7f;
                    in[0] = Tidewrack::broadcast (x);
                    out.push_back (r[0][0] + r[0][3]);
                };
            };
            runs.planDelays (depth, 16);
            int j = 0;
            runs.run (16, [&] (int k, const Quad* r, Quad* v, Quad* in) { matrix (fromRuns, input[j++]) (k, r, v, in); });
            for (int i = 0; i < 16; ++i)
            {
                singles.planDelays (depth + i, 1);
                singles.run (1, matrix (fromSingles, input[i]));
            }
        }
        ASSERT_EQ (fromRuns.size(), fromSingles.size());
        for (size_t i = 0; i < fromRuns.size(); ++i)
            ASSERT_EQ (fromRuns[i], fromSingles[i]) << "shortest line " << shortest << ", sample " << i;
        EXPECT_NE (fromRuns[4000], 0.0f);
    }
}
