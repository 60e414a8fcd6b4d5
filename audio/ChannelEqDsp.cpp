/*
 * Filters stereo audio through four biquad bands in series and computes the same filter's response
 * at a given frequency. designEqBand turns frequency, gain and Q into coefficients for both the
 * audio path (setParams, then process) and channelEqMagnitudeDb, so curve and sound follow one
 * formula. channelEqParameters flattens a ChannelEq into the twelve floats that setParams expects.
 * Coefficients depend on the sample rate, so prepare comes before setParams, and setParams is
 * needed again after a rate change.
 */
#include "audio/ChannelEqDsp.h"

#include <cmath>
#include <complex>

namespace marrowick::lab
{

namespace
{
class ChannelEqDsp final : public EffectDsp
{
public:
    void prepare (double rate) override
    {
        sampleRate = rate;
        reset();
    }

    void reset() override
    {
        // Only the filter memory is cleared; the coefficients stay.
        for (auto& band : bands)
            band.left = band.right = {};
    }

    void setParams (const float* values, int32_t count) override
    {
        // A short array leaves the former coefficients in force. Each band takes three values in
        // the order frequency, gain, Q: band 2 reads indices 6, 7 and 8.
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
            // s1 needs the old s2, so it must be updated first. The coefficients are already
            // divided by a0, which is why y needs no scaling.
            m.s1 = c.b1 * x - c.a1 * y + m.s2;
            m.s2 = c.b2 * x - c.a2 * y;
            return y;
        }
    };

    double sampleRate = 44100.0;
    std::array<Band, 4> bands {};
};
} // namespace

EqBandShape channelEqBandShape (int band)
{
    return band == 0 ? EqBandShape::lowShelf : band == 3 ? EqBandShape::highShelf : EqBandShape::peaking;
}

BiquadCoefficients designEqBand (EqBandShape shape, double fs, double f, double gainDb, double q)
{
    BiquadCoefficients r;
    // At 0 dB, A would be 1 and the numerator would equal the denominator, so the default
    // coefficients are returned and nothing is computed.
    if (gainDb == 0.0)
        return r;

    f = juce::jlimit (10.0, 0.49 * fs, f);
    const double w = 2.0 * juce::MathConstants<double>::pi * f / fs;
    const double c = std::cos (w);
    // A is the square root of the linear gain, and the formulas apply it twice: +6 dB gives A of
    // about 1.41 and a peak or shelf gain of A squared, about 2.
    const double A = std::pow (10.0, gainDb / 40.0);
    const double alpha = std::sin (w) / (2.0 * std::max (q, 0.05));
    const double beta = 2.0 * std::sqrt (A) * alpha;

    switch (shape)
    {
        case EqBandShape::peaking:
        {
            const double a0 = 1.0 + alpha / A;
            r.b0 = (1.0 + alpha * A) / a0;
            r.b1 = -2.0 * c / a0;
            r.b2 = (1.0 - alpha * A) / a0;
            r.a1 = r.b1;
            r.a2 = (1.0 - alpha / A) / a0;
            break;
        }
        case EqBandShape::lowShelf:
        {
            const double a0 = (A + 1.0) + (A - 1.0) * c + beta;
            r.b0 = A * ((A + 1.0) - (A - 1.0) * c + beta) / a0;
            r.b1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * c) / a0;
            r.b2 = A * ((A + 1.0) - (A - 1.0) * c - beta) / a0;
            r.a1 = -2.0 * ((A - 1.0) + (A + 1.0) * c) / a0;
            r.a2 = ((A + 1.0) + (A - 1.0) * c - beta) / a0;
            break;
        }
        case EqBandShape::highShelf:
        {
            const double a0 = (A + 1.0) - (A - 1.0) * c + beta;
            r.b0 = A * ((A + 1.0) + (A - 1.0) * c + beta) / a0;
            r.b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * c) / a0;
            r.b2 = A * ((A + 1.0) + (A - 1.0) * c - beta) / a0;
            r.a1 = 2.0 * ((A - 1.0) - (A + 1.0) * c) / a0;
            r.a2 = ((A + 1.0) - (A - 1.0) * c - beta) / a0;
            break;
        }
    }
    return r;
}

double channelEqMagnitudeDb (const ChannelEq& eq, double frequencyHz, double sampleRate)
{
    const double w = 2.0 * juce::MathConstants<double>::pi * frequencyHz / sampleRate;
    // These stand for delays of one and two samples at this frequency.
    const std::complex<double> z1 = std::polar (1.0, -w);
    const std::complex<double> z2 = std::polar (1.0, -2.0 * w);
    std::complex<double> product (1.0, 0.0);
    for (int i = 0; i < 4; ++i)
    {
        const auto& band = eq.bands[(size_t) i];
        const auto c = designEqBand (channelEqBandShape (i), sampleRate, band.frequencyHz, band.gainDb, band.q);
        product *= (c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 + c.a1 * z1 + c.a2 * z2);
    }
    // The floor of 1e-9 stops the result at -180 dB and keeps zero away from log10.
    return 20.0 * std::log10 (std::max (std::abs (product), 1e-9));
}

std::vector<float> channelEqParameters (const ChannelEq& eq)
{
    std::vector<float> values;
    values.reserve (12);
    for (const auto& band : eq.bands)
    {
        values.push_back ((float) band.frequencyHz);
        values.push_back ((float) band.gainDb);
        values.push_back ((float) band.q);
    }
    return values;
}

std::unique_ptr<EffectDsp> createChannelEqDsp() { return std::make_unique<ChannelEqDsp>(); }

} // namespace marrowick::lab
