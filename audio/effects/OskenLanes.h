#pragma once

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace marrowick::lab
{

// Four float lanes. Packed operations round each lane exactly as the scalar ones do, and neither
// form fuses a multiply with an add, so a lane gives the samples of its scalar form run on its own
// (a crossover section, a band's detector).
struct OskenLanes
{
#if defined(__SSE2__)
    __m128 v;

    static OskenLanes of (float a, float b, float c, float d) noexcept { return { _mm_setr_ps (a, b, c, d) }; }
    friend OskenLanes operator+ (OskenLanes x, OskenLanes y) noexcept { return { _mm_add_ps (x.v, y.v) }; }
    friend OskenLanes operator- (OskenLanes x, OskenLanes y) noexcept { return { _mm_sub_ps (x.v, y.v) }; }
    friend OskenLanes operator* (OskenLanes x, OskenLanes y) noexcept { return { _mm_mul_ps (x.v, y.v) }; }
    void store (float* out) const noexcept { _mm_storeu_ps (out, v); }

    static OskenLanes splat (float x) noexcept { return { _mm_set1_ps (x) }; }
    // std::max (x, y) in each lane: y only where x < y, so a NaN in y leaves x.
    static OskenLanes max (OskenLanes x, OskenLanes y) noexcept { return { _mm_max_ps (y.v, x.v) }; }
    static OskenLanes abs (OskenLanes x) noexcept { return { _mm_andnot_ps (_mm_set1_ps (-0.0f), x.v) }; }
    static OskenLanes sqrt (OskenLanes x) noexcept { return { _mm_sqrt_ps (x.v) }; }
#else
    float v[4];

    static OskenLanes of (float a, float b, float c, float d) noexcept { return { { a, b, c, d } }; }
    template <typename Op>
    static OskenLanes each (OskenLanes x, OskenLanes y, Op op) noexcept
    {
        return { { op (x.v[0], y.v[0]), op (x.v[1], y.v[1]), op (x.v[2], y.v[2]), op (x.v[3], y.v[3]) } };
    }
    friend OskenLanes operator+ (OskenLanes x, OskenLanes y) noexcept { return each (x, y, [] (float a, float b) { return a + b; }); }
    friend OskenLanes operator- (OskenLanes x, OskenLanes y) noexcept { return each (x, y, [] (float a, float b) { return a - b; }); }
    friend OskenLanes operator* (OskenLanes x, OskenLanes y) noexcept { return each (x, y, [] (float a, float b) { return a * b; }); }
    void store (float* out) const noexcept
    {
        for (int i = 0; i < 4; ++i)
            out[i] = v[i];
    }

    static OskenLanes splat (float x) noexcept { return of (x, x, x, x); }
    static OskenLanes max (OskenLanes x, OskenLanes y) noexcept { return each (x, y, [] (float a, float b) { return std::max (a, b); }); }
    static OskenLanes abs (OskenLanes x) noexcept { return each (x, x, [] (float a, float) { return std::abs (a); }); }
    static OskenLanes sqrt (OskenLanes x) noexcept { return each (x, x, [] (float a, float) { return std::sqrt (a); }); }
#endif
};

} // namespace marrowick::lab
