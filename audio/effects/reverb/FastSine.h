#pragma once

#include "audio/effects/reverb/Lanes.h"

namespace Tidewrack
{

// Sine of four phases of 0 and more (the LFOs' radians, at most a few turns): the phase is taken
// to the nearest multiple of pi/2 in three parts (so the remainder stays exact to a float), and a
// polynomial of the remainder within +-pi/4 gives the sine or the cosine by quadrant. Within
// 2 ulp of the libm sinf over 0 .. 2 pi, the same on every machine, and it vectorises.
// quarterTurns shifts the result by whole quarter turns: 1 gives the cosine.
[[gnu::always_inline]] inline Quad fastSine (Quad phase, int quarterTurns = 0) noexcept
{
    const QuadInt q = __builtin_convertvector (phase * 0.63661977f + 0.5f, QuadInt);
    const Quad k = __builtin_convertvector (q, Quad);
    const Quad r = ((phase - k * 1.5703125f) - k * 4.8375129699707031e-4f) - k * 7.5497899548918821e-8f;
    const Quad z = r * r;
    const Quad sine = r + r * z * (-1.6666654611e-1f + z * (8.3321608736e-3f + z * -1.9515295891e-4f));
    const Quad cosine = 1.0f - 0.5f * z + z * z * (4.166664568298827e-2f + z * (-1.388731625493765e-3f + z * 2.443315711809948e-5f));
    const QuadInt quadrant = q + quarterTurns;
    const Quad value = select ((quadrant & 1) != 0, cosine, sine);
    return (Quad) ((QuadInt) value ^ ((quadrant & 2) << 30));
}

} // namespace Tidewrack
