#include "audio/effects/EffectDsp.h"
#include "audio/effects/reverb/DecayTimes.h"
#include "audio/effects/reverb/DusklineEngine.h"
#include "audio/effects/reverb/LegacyEngine.h"
#include "audio/effects/reverb/LumetEngine.h"
#include "audio/effects/reverb/OnnefoldEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
constexpr double rate = 48000.0;

struct EngineCase
{
    const char* name;
    std::function<std::unique_ptr<Tidewrack::IEngine>()> make;
    float toneCentre;  // the tone at which the high band decays as the mids do
};

std::vector<EngineCase> tidewrackEngines()
{
    return { { "Duskline", [] { return std::make_unique<Tidewrack::DusklineEngine>(); }, 0.65f },
             { "Lumet", [] { return std::make_unique<Tidewrack::LumetEngine>(); }, 0.6f },
             { "Onnefold", [] { return std::make_unique<Tidewrack::OnnefoldEngine>(); }, 0.65f } };
}

void run (Tidewrack::IEngine& engine, float* left, float* right, int frames)
{
    for (int start = 0; start < frames; start += 256)
    {
        const int n = std::min (256, frames - start);
        float* channels[] = { left + start, right + start };
        juce::dsp::AudioBlock<float> block (channels, 2, (size_t) n);
        engine.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
}

// An engine prepared at 48 kHz whose controls, glides and line lengths have settled on the
// parameters, with empty memories.
std::unique_ptr<Tidewrack::IEngine> settled (const EngineCase& c, const Tidewrack::EngineParameters& p)
{
    auto engine = c.make();
    engine->prepare ({ rate, 256, 2 });
    engine->setParameters (p);
    std::vector<float> l (8192), r (8192);
    run (*engine, l.data(), r.data(), 8192);
    engine->reset();
    return engine;
}

// Reverberation time from the energy decay curve (Schroeder's backward integration of the
// squared impulse response of both channels), by a least-squares line through -5 to -35 dB.
double decaySeconds (const std::vector<float>& left, const std::vector<float>& right)
{
    std::vector<double> edc (left.size());
    double sum = 0.0;
    for (size_t i = left.size(); i-- > 0;)
    {
        sum += (double) left[i] * left[i] + (double) right[i] * right[i];
        edc[i] = sum;
    }
    double sx = 0, sy = 0, sxx = 0, sxy = 0, count = 0;
    for (size_t i = 0; i < edc.size(); ++i)
    {
        const double db = 10.0 * std::log10 (edc[i] / edc[0]);
        if (db > -5.0 || db < -35.0)
            continue;
        const double t = (double) i / rate;
        sx += t;
        sy += db;
        sxx += t * t;
        sxy += t * db;
        ++count;
    }
    if (count < 2)
        return 0.0;
    const double slope = (count * sxy - sx * sy) / (count * sxx - sx * sx);
    return -60.0 / slope;
}

// The impulse response long enough that the energy cut off at its end (below -50 dB for the
// expected decay) cannot bend the curve above -35 dB.
double measuredDecay (Tidewrack::IEngine& engine, double expectedSeconds)
{
    const int frames = (int) (expectedSeconds * 50.0 / 60.0 * rate) + 4800;
    std::vector<float> left ((size_t) frames), right ((size_t) frames);
    left[0] = right[0] = 1.0f;
    run (engine, left.data(), right.data(), frames);
    return decaySeconds (left, right);
}

// The decay time the Classic engine's combs give at zero damping: each comb of L samples with
// feedback f falls 60 dB in -3 L / (rate log10 f); the framework's feedback is 0.7 + 0.28 x size
// and its sixteen combs (eight per side, the right ones 23 samples longer at 44.1 kHz) are taken
// at their mean length.
double classicDecaySeconds (float size)
{
    const int tunings[] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
    double total = 0.0;
    for (const int t : tunings)
        total += (double) (((int) rate * t) / 44100) + (double) (((int) rate * (t + 23)) / 44100);
    const double meanSeconds = total / 16.0 / rate;
    return -3.0 * meanSeconds / std::log10 (0.7 + 0.28 * size);
}

const Tidewrack::DecayConstants& decayConstantsOf (const std::string& name)
{
    return name == "Duskline" ? Tidewrack::dusklineDecay : name == "Lumet" ? Tidewrack::lumetDecay : Tidewrack::onnefoldDecay;
}
} // namespace

// The set decay is the mid decay time Tmid of the size, with the tone at the engine's centre and
// low decay 0.5 so that all three bands share it; Classic's is its combs' decay at damping 0.
//
// Tolerance: measured / set within 0.85 .. 1.06. The lines' modulated reads interpolate linearly,
// and a read at fraction a passes high frequencies at a power of 1 - 2a(1 - a)(1 - cos w); the
// loop gains do not count that loss, so the broadband tail comes out shorter than set (8 to 12 %
// here). With whole-sample line lengths and no modulation the same measurement lands within
// 1.5 %, the scatter of a straight-line fit over -5 to -35 dB of one response. The range is
// asymmetric because that loss only ever shortens the tail; a wrong loop length, band gain or
// matrix scaling moves the ratio far outside it (a loop gain computed for twice the line length
// halves the decay). Classic: 0.95 .. 1.12, as its sixteen combs spread by +-20 % around their
// mean length and the later part of the curve follows the longer ones.
// Lumet is measured without shimmer: its voices' crossfade loses a quarter of the energy it
// carries, by design. Onnefold starts at size 0.35: below it a full figure-eight pass takes more
// than a tenth of the decay time and the energy arrives in steps of over 6 dB that no straight
// line fits.
TEST (ReverbEngines, MeasuredDecayTracksTheSetDecayTime)
{
    struct Case
    {
        EngineCase engine;
        std::vector<float> characters, sizes;
        double low = 0.85, high = 1.06;
    };
    const auto e = tidewrackEngines();
    const std::vector<Case> cases { { e[0], { 0.0f, 1.0f }, { 0.0f, 0.5f, 1.0f } },
                                    { e[1], { 0.0f }, { 0.0f, 0.5f, 1.0f } },
                                    { e[2], { 0.0f, 1.0f }, { 0.35f, 0.5f, 1.0f } },
                                    { { "Classic", [] { return std::make_unique<Tidewrack::LegacyEngine>(); }, 0.0f }, { 0.0f }, { 0.0f, 0.5f, 1.0f }, 0.95, 1.12 } };
    for (const auto& c : cases)
        for (const float character : c.characters)
            for (const float size : c.sizes)
            {
                Tidewrack::EngineParameters p;
                p.size = size;
                p.tone = c.engine.toneCentre;
                p.lowDecay = 0.5f;
                p.character = character;
                auto engine = settled (c.engine, p);
                const double expected = c.engine.name == std::string ("Classic")
                                            ? classicDecaySeconds (size)
                                            : Tidewrack::decayTimesFor (decayConstantsOf (c.engine.name), size, p.tone, p.lowDecay).mid;
                const double ratio = measuredDecay (*engine, expected) / expected;
                EXPECT_GE (ratio, c.low) << c.engine.name << " character " << character << " size " << size << ", set " << expected << " s";
                EXPECT_LE (ratio, c.high) << c.engine.name << " character " << character << " size " << size << ", set " << expected << " s";
            }
}
