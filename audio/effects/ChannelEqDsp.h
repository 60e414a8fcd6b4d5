#pragma once

#include "audio/effects/EffectDsp.h"
#include "model/Project.h"

namespace marrowick::lab
{

enum class EqBandShape
{
    lowShelf,
    peaking,
    highShelf
};

// One biquad section: y = b0 x + s1; s1 = b1 x - a1 y + s2; s2 = b2 x - a2 y.
struct BiquadCoefficients
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

// Band design after the Audio EQ Cookbook; 0 dB is an exact pass-through.
BiquadCoefficients designEqBand (EqBandShape shape, double sampleRate, double frequencyHz, double gainDb, double q);

// The shape of each of the four bands: low shelf, two bells, high shelf.
EqBandShape channelEqBandShape (int band);

// The equaliser's gain in dB at a frequency, whatever its on switch says.
double channelEqMagnitudeDb (const ChannelEq& eq, double frequencyHz, double sampleRate);

// The twelve values of a channel equaliser node: frequency, gain and Q of bands 1 to 4.
std::vector<float> channelEqParameters (const ChannelEq& eq);

std::unique_ptr<EffectDsp> createChannelEqDsp();

} // namespace marrowick::lab
