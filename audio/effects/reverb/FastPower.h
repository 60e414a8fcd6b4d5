#pragma once

#include "audio/effects/reverb/Lanes.h"

namespace Tidewrack
{

// 10^x of four exponents of 0 and below (the loop gains' -3 D / T), as 2^n x 10^r: n the nearest
// integer to x log2(10), r = x - n log10(2) in two parts (so it stays exact to a float) and a
// degree-7 polynomial for 10^r on |r| <= log10(2) / 2. Within 2 ulp of the libm powf(10, x) for
// the gains a loop can have, the same on every machine; 0 once the result would be subnormal.
[[gnu::always_inline]] inline Quad fastPow10 (Quad x) noexcept
{
    const Quad rounder = broadcast (12582912.0f);  // 1.5 x 2^23: adding it rounds to an integer
    const Quad n = (x * 3.32192809f + rounder) - rounder;
    const Quad r = (x - n * 0.301025390625f) - n * 4.6050389811952e-6f;
    const Quad p = 1.0f + r * (2.30258509f + r * (2.65094906f + r * (2.03467859f + r * (1.17125515f + r * (0.539382929f + r * (0.206995849f + r * 0.0680892794f))))));
    const QuadInt e = __builtin_convertvector (n, QuadInt);
    const Quad scale = (Quad) ((e + 127) << 23);
    return select (e < -126, Quad {}, p * scale);
}

} // namespace Tidewrack
