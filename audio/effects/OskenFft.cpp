/*
 * Computes a forward complex FFT in place, with real and imaginary parts in separate arrays and no
 * scaling of the result. The constructor fills a bit-reversal table and the twiddle factors;
 * perform only reads them, first reordering the input and then joining blocks of doubling span.
 */
#include "audio/effects/OskenFft.h"

#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace marrowick::lab
{

OskenFft::OskenFft()
{
    for (int i = 0; i < size; ++i)
    {
        // Mirrors the low bits of i: with an order of 3, index 1 (001) would go to 4 (100).
        int r = 0;
        for (int bit = 0; bit < order; ++bit)
            r |= ((i >> bit) & 1) << (order - 1 - bit);
        reversed[(size_t) i] = r;
    }
    // The factors of each stage lie one after another, starting at half - 1: half = 4 takes places
    // 3 to 6. perform relies on this layout.
    for (int half = 1; half < size; half *= 2)
        for (int j = 0; j < half; ++j)
        {
            const double angle = -M_PI * j / half;
            twiddleRe[(size_t) (half - 1 + j)] = (float) std::cos (angle);
            twiddleIm[(size_t) (half - 1 + j)] = (float) std::sin (angle);
        }
}

void OskenFft::perform (float* re, float* im) const noexcept
{
    for (int i = 0; i < size; ++i)
    {
        const int r = reversed[(size_t) i];
        // Each pair is swapped once, from its lower index; swapping again from the higher one
        // would undo it.
        if (r > i)
        {
            std::swap (re[i], re[r]);
            std::swap (im[i], im[r]);
        }
    }
    // Spans 2 and 4: twiddles 1 and -i.
    for (int i = 0; i < size; i += 4)
    {
        // Both stages are done in one pass with additions alone. The sums are held in locals
        // because the outputs overwrite the inputs.
        const float ar = re[i] + re[i + 1], ai = im[i] + im[i + 1], br = re[i] - re[i + 1], bi = im[i] - im[i + 1];
        const float cr = re[i + 2] + re[i + 3], ci = im[i + 2] + im[i + 3], dr = re[i + 2] - re[i + 3], di = im[i + 2] - im[i + 3];
        re[i] = ar + cr;
        im[i] = ai + ci;
        re[i + 2] = ar - cr;
        im[i + 2] = ai - ci;
        // (d times -i) = di - i dr
        re[i + 1] = br + di;
        im[i + 1] = bi - dr;
        re[i + 3] = br - di;
        im[i + 3] = bi + dr;
    }
    // Spans 2 and 4 are finished, so the first stage here joins blocks of 4 into blocks of 8.
    for (int half = 4; half < size; half *= 2)
    {
        const float* wr = twiddleRe.data() + half - 1;
        const float* wi = twiddleIm.data() + half - 1;
        for (int start = 0; start < size; start += 2 * half)
        {
            float* ur = re + start;
            float* ui = im + start;
            float* vr = ur + half;
            float* vi = ui + half;
            int j = 0;
#if defined(__SSE2__)
            // Here half is a multiple of four, so with SSE2 nothing is left for the scalar loop,
            // which does all the work elsewhere.
            for (; j + 4 <= half; j += 4)
            {
                const __m128 xr = _mm_loadu_ps (vr + j), xi = _mm_loadu_ps (vi + j);
                const __m128 cr = _mm_loadu_ps (wr + j), ci = _mm_loadu_ps (wi + j);
                const __m128 tr = _mm_sub_ps (_mm_mul_ps (xr, cr), _mm_mul_ps (xi, ci));
                const __m128 ti = _mm_add_ps (_mm_mul_ps (xr, ci), _mm_mul_ps (xi, cr));
                const __m128 ar = _mm_loadu_ps (ur + j), ai = _mm_loadu_ps (ui + j);
                _mm_storeu_ps (ur + j, _mm_add_ps (ar, tr));
                _mm_storeu_ps (ui + j, _mm_add_ps (ai, ti));
                _mm_storeu_ps (vr + j, _mm_sub_ps (ar, tr));
                _mm_storeu_ps (vi + j, _mm_sub_ps (ai, ti));
            }
#endif
            for (; j < half; ++j)
            {
                const float tr = vr[j] * wr[j] - vi[j] * wi[j];
                const float ti = vr[j] * wi[j] + vi[j] * wr[j];
                // The old upper values are kept, since both the sum and the difference need them.
                const float ar = ur[j], ai = ui[j];
                ur[j] = ar + tr;
                ui[j] = ai + ti;
                vr[j] = ar - tr;
                vi[j] = ai - ti;
            }
        }
    }
}

} // namespace marrowick::lab
