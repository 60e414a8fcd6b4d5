#include "ReferenceReverb.h"

#include "audio/effects/reverb/DusklineEngine.h"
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
};

const EngineCase engines[] = {
    { "Duskline", [] { return std::make_unique<Tidewrack::DusklineEngine>(); }, reference::createDusklineEngine },
    { "Lumet", [] { return std::make_unique<Tidewrack::LumetEngine>(); }, reference::createLumetEngine },
    { "Onnefold", [] { return std::make_unique<Tidewrack::OnnefoldEngine>(); }, reference::createOnnefoldEngine },
};

// With the modulation's sine the same on both sides, what is left is the restructured arithmetic:
// the diffusers run a block at a time, the lines' loop filters four lanes at a time, the delays
// and crossfades planned ahead, the matrices as shuffles. It gives the former samples bit for bit.
void expectSameSamples (const EngineCase& e)
{
    for (const auto& run : runs())
    {
        auto fast = e.make();
        auto former = e.reference (reference::Maths::fast);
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

// Against the former engines as they were, with the libm sine.
//
// The fast sine is within 1 ulp of the libm sinf (on 99.3 % of the phases equal to it), so a
// line's delay differs by at most 1 ulp of the sine times the modulation depth in samples: at
// most 2.5 % of a 0.38 s line at 96 kHz, about 900 samples, so 6e-8 x 900 = 5e-5 samples. A read
// that far off moves a sample by that fraction of the difference of two neighbouring samples.
// Circulating through a loop whose gain stays below 1, those differences add up over the tail
// without growing: measured over these runs, the largest difference of a sample is below 1e-5 of
// the former output's peak and the energy of the difference below -110 dB of the output's, over
// the whole run and over its last half (the tail alone). The bounds, 3e-5 of the peak and -100 dB,
// leave room over that; a wrong coefficient, a line out of step by one sample, or a wrong update
// sample gives a difference of the order of the signal (0 dB).
void expectCloseToTheFormerEngine (const EngineCase& e)
{
    for (const auto& run : runs())
    {
        auto fast = e.make();
        auto former = e.reference (reference::Maths::libm);
        const auto a = render (*fast, run), b = render (*former, run);
        const size_t half = a.left.size() / 2;
        double peak = 0.0, worst = 0.0, energy = 0.0, error = 0.0, tailEnergy = 0.0, tailError = 0.0;
        for (const int channel : { 0, 1 })
        {
            if (run.mono && channel == 1)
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
        ASSERT_GT (tailEnergy, 0.0) << e.name << ", " << describe (run);
        EXPECT_LE (worst, 3e-5 * peak) << e.name << ", " << describe (run);
        EXPECT_LE (10.0 * std::log10 (error / energy + 1e-300), -100.0) << e.name << ", " << describe (run);
        EXPECT_LE (10.0 * std::log10 (tailError / tailEnergy + 1e-300), -100.0) << e.name << ", " << describe (run);
        std::cout << e.name << ", " << describe (run) << ": largest difference " << worst / peak << " of the peak, error energy "
                  << 10.0 * std::log10 (error / energy + 1e-300) << " dB, tail " << 10.0 * std::log10 (tailError / tailEnergy + 1e-300)
                  << " dB\n";
    }
}
} // namespace

TEST (ReverbEngineParity, DusklineGivesTheFormerSamplesWithTheSameSine) { expectSameSamples (engines[0]); }
TEST (ReverbEngineParity, LumetGivesTheFormerSamplesWithTheSameSine) { expectSameSamples (engines[1]); }
TEST (ReverbEngineParity, OnnefoldGivesTheFormerSamplesWithTheSameSine) { expectSameSamples (engines[2]); }
TEST (ReverbEngineParity, DusklineStaysWithinTheToleranceOfTheFormerEngine) { expectCloseToTheFormerEngine (engines[0]); }
TEST (ReverbEngineParity, LumetStaysWithinTheToleranceOfTheFormerEngine) { expectCloseToTheFormerEngine (engines[1]); }
TEST (ReverbEngineParity, OnnefoldStaysWithinTheToleranceOfTheFormerEngine) { expectCloseToTheFormerEngine (engines[2]); }
