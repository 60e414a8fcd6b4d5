/*
 * Filters two channels in place with a resonant second-order state-variable filter, after an
 * optional waveshaper, and computes the matching response curve in decibels. setParams stores
 * targets that process reads; only the cutoff glides, the other values apply from the next block.
 * Both channels share the coefficients of each frame but keep separate integrators. prepare has to
 * run before process, since the smoothing and the tuning depend on the rate. The curve repeats the
 * filter's damping and tuning but leaves out drive and mix.
 */
#include "audio/StereoFilterDsp.h"

#include <cmath>
#include <complex>

namespace marrowick::lab
{

namespace
{
// Returns 1 / Q: resonance 0.2 gives Q 5.4 and damping of about 0.185.
double dampingFor (double resonance) { return 1.0 / (0.5 + 24.5 * resonance); }  // Q from 0.5 to 25

class FilterDsp final : public EffectDsp
{
public:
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
        // Before any reset the smoothed value is 0; starting at the target avoids a sweep up from
        // the lowest frequency.
        if (smoothedCutoff <= 0.0)
            smoothedCutoff = cutoff;
    }

    void process (float* l, float* r, int32_t frames) override
    {
        // One-pole glide with a 10 ms time constant, independent of the rate.
        const double smoothing = std::exp (-1.0 / (0.01 * sampleRate));
        const double k = dampingFor (resonance);
        for (int32_t i = 0; i < frames; ++i)
        {
            smoothedCutoff += ((double) cutoff - smoothedCutoff) * (1.0 - smoothing);
            // The tangent below grows without bound at half the sample rate, so the cutoff stops
            // just short of it.
            const double f = juce::jlimit (10.0, 0.49 * sampleRate, smoothedCutoff);
            const double g = std::tan (juce::MathConstants<double>::pi * f / sampleRate);
            l[i] = run (left, l[i], g, k);
            r[i] = run (right, r[i], g, k);
        }
    }

private:
    struct Integrators
    {
        double ic1 = 0.0, ic2 = 0.0;
    };

    float driven (float x) const noexcept
    {
        const float m = 1.0f / (1.0f + 0.5f * drive);
        const float d = x * (1.0f + 9.0f * drive);
        switch (character)
        {
            case 0: return x;
            case 1: return std::tanh (d) * m;
            case 2:
            {
                const float t = juce::jlimit (-1.5f, 1.5f, d);
                // The cubic reaches exactly 1 with zero slope at t = 1.5 (1.5 - 3.375 / 6.75), so
                // it meets the clamp without a corner.
                return (t - t * t * t / 6.75f) * m;
            }
            case 3: return juce::jlimit (-1.0f, 1.0f, d) * m;
            // Asymmetric: positive input approaches 1.25 m, negative input -1.67 m.
            case 4: return d >= 0.0f ? d / (d + 1.0f) * 1.25f * m : d / (1.0f - 0.6f * d) * m;
            default: return d * m;
        }
    }

    float run (Integrators& s, float x, double g, double k) const noexcept
    {
        const double u = driven (x);
        // Solves the feedback loop for the current sample in closed form, so it contains no
        // one-sample delay. Band and low must both be computed before the integrators are
        // overwritten.
        const double band = (s.ic1 + g * (u - s.ic2)) / (1.0 + g * (g + k));
        const double low = s.ic2 + g * band;
        s.ic1 = 2.0 * band - s.ic1;
        s.ic2 = 2.0 * low - s.ic2;
        const double high = u - k * band - low;
        double y;
        switch (type)
        {
            case 0: y = low; break;
            case 1: y = high; break;
            case 2: y = band; break;
            case 3: y = low + high; break;
            default: y = low - high; break;
        }
        // The dry part is the undriven input, so mix 0 also removes the drive.
        return (float) (x + (y - x) * mix);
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
};
} // namespace

std::unique_ptr<EffectDsp> createStereoFilterDsp() { return std::make_unique<FilterDsp>(); }

double stereoFilterMagnitudeDb (int32_t type, double cutoffHz, double resonance, double frequencyHz, double fs)
{
    const double pi = juce::MathConstants<double>::pi;
    // Frequency relative to the cutoff, both warped as in process, so omega is 1 at the cutoff;
    // there the low-pass gain equals Q, about 14.6 dB at resonance 0.2.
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
    // The floor of -180 dB keeps the logarithm finite where the response is zero, as at the centre
    // of type 3.
    return 20.0 * std::log10 (std::max (std::abs (h), 1e-9));
}

} // namespace marrowick::lab
