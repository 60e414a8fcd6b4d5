/*
 * Turns crossover frequencies and loop timing into the coefficients that process applies; the
 * filter's running state stays untouched, so they can change mid-signal.
 */
#include "audio/effects/reverb/BandDecayFilter.h"

#include <algorithm>
#include <cmath>

namespace Tidewrack
{

namespace
{
constexpr float maxGain = 0.995f;
}

BandDecayFilter::Crossovers BandDecayFilter::crossoversFor (double sampleRate, float lowHz, float highHz) noexcept
{
    const float sr = (float) std::max (sampleRate, 1.0);
    const float fl = lowHz < 20.0f ? 20.0f : std::min (lowHz, 0.45f * sr);
    const float fh = highHz < fl + 20.0f ? fl + 20.0f : std::min (highHz, 0.49f * sr);
    const float twoPi = 6.28318530717959f;
    // At 48 kHz a 1 kHz crossover gives 1 - e^-0.131, about 0.123.
    return { 1.0f - std::exp (-twoPi * fl / sr), 1.0f - std::exp (-twoPi * fh / sr) };
}

void BandDecayFilter::set (Crossovers crossovers, float gainLow, float gainMid, float gainHigh) noexcept
{
    cLow = crossovers.cLow;
    cHigh = crossovers.cHigh;
    gLow = limitedGain (gainLow);
    gMid = limitedGain (gainMid);
    gHigh = limitedGain (gainHigh);
}

float BandDecayFilter::limitedGain (float gain) noexcept { return std::clamp (gain, 0.0f, maxGain); }

float loopGainFor (float loopSeconds, float decaySeconds) noexcept
{
    const float d = std::max (loopSeconds, 0.0f);
    const float t = std::max (decaySeconds, 0.001f);
    // A 0.1 s loop with a 2 s decay gives 10^-0.15, about 0.71. A zero-length loop would give 1
    // and never decay, hence the cap.
    return std::min (std::pow (10.0f, -3.0f * d / t), maxGain);
}

} // namespace Tidewrack
