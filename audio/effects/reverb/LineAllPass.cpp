/*
 * Works out all-pass coefficients already divided by a0, which makes b2 equal to 1.
 */
#include "audio/effects/reverb/LineAllPass.h"

#include <algorithm>
#include <cmath>

namespace Tidewrack
{

LineAllPass LineAllPass::design (double sampleRate, float frequencyHz, float q) noexcept
{
    const float sr = (float) std::max (sampleRate, 1.0);
    const float f = std::min (std::max (frequencyHz, 20.0f), 0.49f * sr);
    const float w = 2.0f * 3.14159265358979f * f / sr;
    const float alpha = std::sin (w) / (2.0f * std::max (q, 0.05f));
    const float n = 1.0f / (1.0f + alpha);
    const float b0 = (1.0f - alpha) * n;
    const float b1 = -2.0f * std::cos (w) * n;
    // At a quarter of the rate with q 0.5, b0 and b1 come out near 0.
    return { b0, b1, b1, b0 };
}

} // namespace Tidewrack
