/*
 * Works out resampling, the channel EQ, the stereo filter and clip reading in plain scalar loops,
 * one sample at a time. The kernel table, EQ band design and fade curves come from the shared
 * audio code, so only the arithmetic around them is separate. Both effects carry filter memory
 * from one process call to the next until reset clears it. The EQ needs prepare before setParams,
 * since its coefficients are designed at the rate held at that moment.
 */
#include "ReferenceDsp.h"

#include "audio/effects/ChannelEqDsp.h"
#include "audio/Resampler.h"
#include "core/FrameArithmetic.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace reference
{
using namespace marrowick;
using namespace marrowick::lab;

void resample (const float* source, std::int64_t sourceFrames, int sourceRate, float* destination,
               std::int64_t destinationFrames, int destinationRate)
{
    // Copying between equal rates and refusing invalid ones never changed.
    if (destinationFrames <= 0 || sourceRate == destinationRate || sourceRate <= 0 || destinationRate <= 0)
    {
        marrowick::resample (source, sourceFrames, sourceRate, destination, destinationFrames, destinationRate);
        return;
    }

    const float* table = ResamplerKernel::table();
    // Below 1 only when the rate drops: 96000 to 48000 gives 0.5, which doubles the reach m and
    // steps through the table half as fast, lowering the cutoff to suit the new rate. Multiplying
    // the sum by h at the end makes up for the wider kernel's larger total.
    const double h = std::min (1.0, (double) destinationRate / sourceRate);
    const auto m = (std::int64_t) std::ceil (ResamplerKernel::zeroCrossings / h);
    const double tableScale = h * ResamplerKernel::stepsPerCrossing;
    constexpr auto tableSize = (std::uint64_t) ResamplerKernel::tableSize;

    for (std::int64_t i = 0; i < destinationFrames; ++i)
    {
        // Each position comes from an integer product instead of a running sum, so rounding does
        // not build up. From 44100 to 48000, frame 3 reads at 2.75625, between source frames 2 and
        // 3.
        const double t = (double) (i * (std::int64_t) sourceRate) / destinationRate;
        const auto b = (std::int64_t) std::floor (t);
        const auto first = std::max<std::int64_t> (0, b - m + 1);
        const auto last = std::min<std::int64_t> (b + m, sourceFrames - 1);
        double sum = 0.0;
        for (std::int64_t j = first; j <= last; ++j)
        {
            const double u = std::abs (t - (double) j) * tableScale;
            const auto k = (std::uint64_t) u;
            // Interpolation reads entry k + 1, so a distance at or past the last entry adds
            // nothing.
            if (k + 1 >= tableSize)
                continue;
            const double low = table[k];
            const double kernel = low + (u - (double) k) * ((double) table[k + 1] - low);
            sum += (double) source[j] * kernel;
        }
        destination[i] = (float) (sum * h);
    }
}

namespace
{
class ChannelEqReference final : public EffectDsp
{
public:
    void prepare (double rate) override
    {
        sampleRate = rate;
        reset();
    }

    void reset() override
    {
        for (auto& band : bands)
            band.left = band.right = {};
    }

    void setParams (const float* values, int32_t count) override
    {
        // A short list leaves the coefficients as they were. Band 2 reads entries 6 to 8, and the
        // filter memory is kept, so audio runs on through a change.
        if (count < 12)
            return;
        for (int i = 0; i < 4; ++i)
            bands[(size_t) i].c = designEqBand (channelEqBandShape (i), sampleRate, values[3 * i], values[3 * i + 1], values[3 * i + 2]);
    }

    void process (float* left, float* right, int32_t frames) override
    {
        for (int32_t i = 0; i < frames; ++i)
            for (auto& band : bands)
            {
                left[i] = (float) band.run (band.left, left[i]);
                right[i] = (float) band.run (band.right, right[i]);
            }
    }

private:
    struct Memory
    {
        double s1 = 0.0, s2 = 0.0;
    };

    struct Band
    {
        BiquadCoefficients c;
        Memory left, right;

        double run (Memory& m, double x) const noexcept
        {
            const double y = c.b0 * x + m.s1;
            // s1 takes in the old s2, so it has to be updated before s2 is overwritten.
            m.s1 = c.b1 * x - c.a1 * y + m.s2;
            m.s2 = c.b2 * x - c.a2 * y;
            return y;
        }
    };

    double sampleRate = 44100.0;
    std::array<Band, 4> bands {};
};

// Resonance 0 gives 2 and resonance 1 gives 0.04: more resonance, less damping.
double dampingFor (double resonance) { return 1.0 / (0.5 + 24.5 * resonance); }

class StereoFilterReference final : public EffectDsp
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
        // Before any reset the first cutoff applies at once instead of gliding up from 0. After
        // prepare the glide starts from the cutoff held then, 2000 by default.
        if (smoothedCutoff <= 0.0)
            smoothedCutoff = cutoff;
    }

    void process (float* l, float* r, int32_t frames) override
    {
        const double smoothing = std::exp (-1.0 / (0.01 * sampleRate));
        const double k = dampingFor (resonance);
        for (int32_t i = 0; i < frames; ++i)
        {
            // One step per frame serves both channels, so they stay matched. At 44100 about 63% of
            // a cutoff change is done after 441 frames. The limit below keeps tan away from half
            // the sample rate, where it grows without bound.
            smoothedCutoff += ((double) cutoff - smoothedCutoff) * (1.0 - smoothing);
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
                // At 1.5 the curve reaches 1.5 - 3.375 / 6.75 = 1 with zero slope, so it meets the
                // limit without a corner.
                const float t = juce::jlimit (-1.5f, 1.5f, d);
                return (t - t * t * t / 6.75f) * m;
            }
            case 3: return juce::jlimit (-1.0f, 1.0f, d) * m;
            // Lopsided on purpose of shape: positive input levels off towards 1.25 * m, negative
            // towards about -1.67 * m, and both denominators stay at 1 or above.
            case 4: return d >= 0.0f ? d / (d + 1.0f) * 1.25f * m : d / (1.0f - 0.6f * d) * m;
            default: return d * m;
        }
    }

    float run (Integrators& s, float x, double g, double k) const noexcept
    {
        const double u = driven (x);
        // Solves the feedback loop in closed form, so no sample of delay is added. band and low
        // both need the old integrator states, so the updates come after them.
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
        // x is the input before drive, so a mix of 0 gives back the undriven signal.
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

std::unique_ptr<EffectDsp> createChannelEqDsp() { return std::make_unique<ChannelEqReference>(); }
std::unique_ptr<EffectDsp> createStereoFilterDsp() { return std::make_unique<StereoFilterReference>(); }

float peakOf (const float* x, int32_t n)
{
    float peak = 0.0f;
    for (int32_t i = 0; i < n; ++i)
        peak = std::max (peak, std::abs (x[i]));
    return peak;
}

// Adds to the buffers instead of overwriting them, so several voices can be summed and the caller
// has to clear them first.
void readVoice (const MixClip& v, int64_t blockStart, int32_t n, float* left, float* right)
{
    const int64_t from = std::max (blockStart, v.startFrame);
    const int64_t to = std::min (saturatingAdd (v.startFrame, v.lengthFrames), blockStart + n);
    if (from >= to)
        return;

    const auto& audio = v.asset->audio;
    const int64_t available = std::min<int64_t> (v.asset->frames, audio.getNumSamples());
    if (audio.getNumChannels() < 1)
        return;
    const float* sourceLeft = audio.getReadPointer (0);
    const float* sourceRight = audio.getNumChannels() >= 2 ? audio.getReadPointer (1) : sourceLeft;

    for (int64_t i = from; i < to; ++i)
    {
        const int64_t d = i - v.startFrame;
        const int64_t idx = v.sourceOffset + d;
        if (idx < 0 || idx >= available)
            continue;
        float f = v.gain;
        // A 4-frame fade-in runs 0, 0.25, 0.5, 0.75, or 0.125 to 0.875 when centred; the fade-out
        // mirrors it. A zero-length fade never enters its branch, so nothing is divided by zero,
        // and where both fades overlap their gains multiply.
        if (d < v.fadeInFrames)
            f *= fadeGain (v.curve, v.fadeInCentred ? ((double) d + 0.5) / (double) v.fadeInFrames : (double) d / (double) v.fadeInFrames);
        if (d >= v.lengthFrames - v.fadeOutFrames)
            f *= fadeGain (v.curve, v.fadeOutCentred ? ((double) (v.lengthFrames - d) - 0.5) / (double) v.fadeOutFrames
                                                     : (double) (v.lengthFrames - d - 1) / (double) v.fadeOutFrames);
        const auto k = (size_t) (i - blockStart);
        left[k] += f * sourceLeft[idx] * v.gainLeft;
        right[k] += f * sourceRight[idx] * v.gainRight;
    }
}
} // namespace reference
