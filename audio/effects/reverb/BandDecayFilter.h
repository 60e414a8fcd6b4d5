#pragma once

#include "audio/effects/reverb/FastPower.h"

#include <juce_core/juce_core.h>

namespace Tidewrack
{

// The loss of one pass through a feedback loop, in three bands: two one-pole low-passes split
// the signal at the low and high crossovers and each band gets its own gain.
class BandDecayFilter
{
public:
    BandDecayFilter() = default;

    // Crossovers as one-pole factors: fl at least 20 Hz and at most 0.45 x rate; fh at least
    // fl + 20 Hz and at most 0.49 x rate.
    struct Crossovers
    {
        float cLow, cHigh;
    };
    static Crossovers crossoversFor (double sampleRate, float lowHz, float highHz) noexcept;

    // Gains limited to 0..0.995.
    void set (Crossovers crossovers, float gainLow, float gainMid, float gainHigh) noexcept;
    static float limitedGain (float gain) noexcept;
    void reset() noexcept { lp1 = lp2 = 0.0f; }

    float process (float y) noexcept
    {
        lp1 += (y - lp1) * cLow;
        lp2 += (y - lp2) * cHigh;
        return lp1 * gLow + (lp2 - lp1) * gMid + (y - lp2) * gHigh;
    }

private:
    float cLow = 0.0f, cHigh = 0.0f;
    float gLow = 0.9f, gMid = 0.9f, gHigh = 0.9f;
    float lp1 = 0.0f, lp2 = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandDecayFilter)
};

// The gain per pass of a loop of loopSeconds that must fall 60 dB in decaySeconds:
// 10^(-3 D / T), with T at least 1 ms, D never negative and the gain at most 0.995.
float loopGainFor (float loopSeconds, float decaySeconds) noexcept;

// loopGainFor of four loops, its power taken by fastPow10, and limited to 0..0.995 as the
// filter's gains are.
inline Quad loopGainsFor (Quad loopSeconds, float decaySeconds) noexcept
{
    const Quad d = select (loopSeconds < Quad {}, Quad {}, loopSeconds);  // std::max (loopSeconds, 0)
    const float t = decaySeconds < 0.001f ? 0.001f : decaySeconds;
    const Quad g = fastPow10 (-3.0f * d / t);
    const Quad highest = broadcast (0.995f);
    return select (highest < g, highest, g);  // the power is never negative
}

} // namespace Tidewrack
