#include "audio/effects/StereoFilterDsp.h"

#include <cmath>
#include <complex>

namespace marrowick::lab
{

namespace
{
double dampingFor (double resonance) { return 1.0 / (0.5 + 24.5 * resonance); }  // Q from 0.5 to 25

class FilterDsp final : public EffectDsp
{
public:
    FilterDsp() = default;
    void prepare (double rate) override
    {
        sampleRate = rate;
        reset();
    }

    void reset() override
    {
        left = right = {};
        smoothedCutoff = cutoff;
    }

    void setParams (const float* values, int32_t count) override
    {
        if (count < 6)
            return;
        type = (int32_t) std::nearbyint (values[0]);
        cutoff = values[1];
        resonance = values[2];
        drive = values[3];
        character = (int32_t) std::nearbyint (values[4]);
        mix = values[5];
        if (smoothedCutoff <= 0.0)
            smoothedCutoff = cutoff;
    }

    // The cutoff glides towards its target by a fixed fraction of the distance each sample, until
    // the step no longer changes it (in double precision that point is reached, and kept, within
    // about a third of a second). From then on the coefficient is the same every sample; while
    // gliding it is worked out again only when the clamped cutoff moves.
    void process (float* l, float* r, int32_t frames) override
    {
        const double smoothing = std::exp (-1.0 / (0.01 * sampleRate));
        const double k = dampingFor (resonance);
        const double target = cutoff;
        Coefficient c = coefficientFor (juce::jlimit (10.0, 0.49 * sampleRate, smoothedCutoff), k);
        // Copies that the stores to l and r cannot alias, so they stay in registers for the block.
        Integrators sl = left, sr = right;
        const Shape shape { type, character, 1.0f / (1.0f + 0.5f * drive), 1.0f + 9.0f * drive, mix };
        int32_t i = 0;
        for (; i < frames; ++i)
        {
            const double next = smoothedCutoff + (target - smoothedCutoff) * (1.0 - smoothing);
            if (next == smoothedCutoff)
                break;
            smoothedCutoff = next;
            const double f = juce::jlimit (10.0, 0.49 * sampleRate, smoothedCutoff);
            if (f != c.f)
                c = coefficientFor (f, k);
            l[i] = run (sl, l[i], c, k, shape);
            r[i] = run (sr, r[i], c, k, shape);
        }
        for (; i < frames; ++i)
        {
            l[i] = run (sl, l[i], c, k, shape);
            r[i] = run (sr, r[i], c, k, shape);
        }
        left = sl;
        right = sr;
    }

private:
    struct Integrators
    {
        double ic1 = 0.0, ic2 = 0.0;
    };

    // The integrator gain for a clamped cutoff, with the denominator of the band output.
    struct Coefficient
    {
        double f, g, denominator;
    };

    Coefficient coefficientFor (double f, double k) const noexcept
    {
        const double g = std::tan (juce::MathConstants<double>::pi * f / sampleRate);
        return { f, g, 1.0 + g * (g + k) };
    }

    // The parameters of the drive stage and the output mix.
    struct Shape
    {
        int32_t type, character;
        float makeUp, driveGain, mix;
    };

    static forcedinline float driven (float x, const Shape& shape) noexcept
    {
        const float m = shape.makeUp;
        const float d = x * shape.driveGain;
        switch (shape.character)
        {
            case 0: return x;
            case 1: return std::tanh (d) * m;
            case 2:
            {
                const float t = juce::jlimit (-1.5f, 1.5f, d);
                return (t - t * t * t / 6.75f) * m;
            }
            case 3: return juce::jlimit (-1.0f, 1.0f, d) * m;
            case 4: return d >= 0.0f ? d / (d + 1.0f) * 1.25f * m : d / (1.0f - 0.6f * d) * m;
            default: return d * m;
        }
    }

    static forcedinline float run (Integrators& s, float x, const Coefficient& c, double k, const Shape& shape) noexcept
    {
        const double g = c.g;
        const double u = driven (x, shape);
        const double band = (s.ic1 + g * (u - s.ic2)) / c.denominator;
        const double low = s.ic2 + g * band;
        s.ic1 = 2.0 * band - s.ic1;
        s.ic2 = 2.0 * low - s.ic2;
        const double high = u - k * band - low;
        double y;
        switch (shape.type)
        {
            case 0: y = low; break;
            case 1: y = high; break;
            case 2: y = band; break;
            case 3: y = low + high; break;
            default: y = low - high; break;
        }
        return (float) (x + (y - x) * shape.mix);
    }

    double sampleRate = 44100.0;
    Integrators left, right;
    double smoothedCutoff = 0.0;
    float cutoff = 2000.0f;
    float resonance = 0.2f;
    float drive = 0.0f;
    float mix = 1.0f;
    int32_t type = 0;
    int32_t character = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterDsp)
};
} // namespace

std::unique_ptr<EffectDsp> createStereoFilterDsp() { return std::make_unique<FilterDsp>(); }

double stereoFilterMagnitudeDb (int32_t type, double cutoffHz, double resonance, double frequencyHz, double fs)
{
    const double pi = juce::MathConstants<double>::pi;
    const double omega = std::tan (pi * juce::jlimit (1.0, 0.499 * fs, frequencyHz) / fs)
                         / std::tan (pi * juce::jlimit (10.0, 0.49 * fs, cutoffHz) / fs);
    const double k = dampingFor (resonance);
    const std::complex<double> s (0.0, omega);
    const auto d = s * s + k * s + 1.0;
    std::complex<double> h;
    switch (type)
    {
        case 0: h = 1.0 / d; break;
        case 1: h = s * s / d; break;
        case 2: h = s / d; break;
        case 3: h = (1.0 + s * s) / d; break;
        default: h = (1.0 - s * s) / d; break;
    }
    return 20.0 * std::log10 (std::max (std::abs (h), 1e-9));
}

} // namespace marrowick::lab
