/*
 * Derives the three band decay times and both crossovers from the controls, scaling the low and
 * high times from the mid one.
 */
#include "audio/effects/reverb/DecayTimes.h"

#include <algorithm>
#include <cmath>

namespace Tidewrack
{

DecayTimes decayTimesFor (const DecayConstants& k, float size, float tone, float lowDecay) noexcept
{
    const float mid = k.baseSeconds * std::pow (k.growth, std::clamp (size, 0.0f, 1.0f));
    const float high = std::clamp (mid * std::exp2 ((tone - k.toneCentre) * k.toneSlope), k.highMinSeconds, k.highMaxSeconds);
    // Duskline at size 1 and lowDecay 1: 24 x 2^0.75 is about 40.4 s, held to 40.
    const float low = std::clamp (mid * std::exp2 ((lowDecay - 0.5f) * k.lowSlope), k.lowMinSeconds, k.lowMaxSeconds);
    return { low, mid, high, k.lowBaseHz + k.lowSpanHz * lowDecay, k.highBaseHz + k.highSpanHz * tone };
}

} // namespace Tidewrack
