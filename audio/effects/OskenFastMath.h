#pragma once

// The transcendental functions of the dynamics processor's per-frame work, inline and without
// calls into the C library, with infinities and NaN passed on like the library's. The level in dB
// and the gain of dB, through which the envelope's rounding reaches every sample, are worked out
// in double and give the nearest float; tanh is a float form within two units in the last place.
#include "audio/effects/OskenFastMathAvx2.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace marrowick::lab::oskenmath
{

inline int32_t bitsOf (float x) noexcept
{
    int32_t i;
    std::memcpy (&i, &x, sizeof i);
    return i;
}

inline float floatOf (int32_t i) noexcept
{
    float x;
    std::memcpy (&x, &i, sizeof x);
    return x;
}

// ln x in double for a positive, normal, finite float x: x = 2^e m with m in [sqrt(1/2), sqrt(2)),
// ln m = 2 atanh ((m - 1) / (m + 1)) from its series to the 11th power (good to 1e-10 of ln m).
inline double logOfPositive (float x) noexcept
{
    const int32_t bits = bitsOf (x);
    int32_t e = ((bits >> 23) & 0xff) - 127;
    double m = (double) floatOf ((bits & 0x007fffff) | 0x3f800000);  // [1, 2)
    if (m > 1.41421356237309505)
    {
        m *= 0.5;
        e += 1;
    }
    const double s = (m - 1.0) / (m + 1.0);
    const double z = s * s;
    const double series = 1.0 + z * (1.0 / 3.0 + z * (1.0 / 5.0 + z * (1.0 / 7.0 + z * (1.0 / 9.0 + z * (1.0 / 11.0)))));
    return (double) e * 0.693147180559945309 + 2.0 * s * series;
}

// e^x in double for the float x of a frame's gain: x = (n / 4) ln 2 + r with |r| <= ln 2 / 8,
// e^r from its series to the 7th power (good to 1e-11), 2^(n / 4) from the exponent and a table of
// four; below -87.3 the result is 0 (the flushed denormals of the library's form), above 88.7 it
// is infinite, NaN stays NaN.
inline float expOfGain (float x) noexcept
{
    if (x != x)
        return x;
    if (x > 88.7228f)
        return std::numeric_limits<float>::infinity();
    if (x < -87.3365f)
        return 0.0f;
    constexpr double roundingShift = 6755399441055744.0;  // 1.5 x 2^52: adding and taking it away rounds to an integer
    const double n = ((double) x * 5.77078016355585363 + roundingShift) - roundingShift;  // x 4 / ln 2
    const double r = (double) x - n * 0.173286795139986327;                                  // ln 2 / 4
    const double p = 1.0 + r * (1.0 + r * (0.5 + r * (1.0 / 6.0 + r * (1.0 / 24.0 + r * (1.0 / 120.0 + r * (1.0 / 720.0 + r * (1.0 / 5040.0)))))));
    constexpr double quarterPowers[] = { 1.0, 1.18920711500272107, 1.41421356237309505, 1.68179283050742909 };
    const int32_t k = (int32_t) n;
    const int64_t whole = (int64_t) ((k >> 2) + 1023) << 52;
    double scale;
    std::memcpy (&scale, &whole, sizeof scale);
    return (float) (p * quarterPowers[k & 3] * scale);
}

// e^x: x = n ln 2 + r with |r| <= ln 2 / 2 (ln 2 in two parts), e^r from a polynomial, 2^n put
// into the exponent. Below -87.3 the result is 0 (the flushed denormals of the library's form),
// above 88.7 it is infinite; NaN stays NaN.
inline float exp (float x) noexcept
{
    if (x != x)
        return x;
    if (x > 88.7228f)
        return std::numeric_limits<float>::infinity();
    if (x < -87.3365f)
        return 0.0f;
    constexpr float roundingShift = 12582912.0f;  // 1.5 x 2^23: adding and taking it away rounds to an integer
    const float n = (x * 1.44269504088896341f + roundingShift) - roundingShift;
    const float r = (x - n * 0.693359375f) - n * -2.12194440e-4f;
    const float z = r * r;
    float p = 1.9875691500e-4f;
    p = p * r + 1.3981999507e-3f;
    p = p * r + 8.3334519073e-3f;
    p = p * r + 4.1665795894e-2f;
    p = p * r + 1.6666665459e-1f;
    p = p * r + 5.0000001201e-1f;
    p = p * z + r + 1.0f;
    return p * floatOf (((int32_t) n + 127) << 23);
}

// tanh x: an odd polynomial below |x| = 0.625, 1 - 2 / (e^2|x| + 1) above, 1 from |x| = 9.1 on
// (where the float result is 1 anyway); NaN stays NaN.
inline float tanh (float x) noexcept
{
    const float a = x < 0.0f ? -x : x;
    float t;
    if (a < 0.625f)
    {
        const float z = x * x;
        float p = -5.70498872745e-3f;
        p = p * z + 2.06390887954e-2f;
        p = p * z - 5.37397155531e-2f;
        p = p * z + 1.33314422036e-1f;
        p = p * z - 3.33332819422e-1f;
        return p * z * x + x;
    }
    if (a > 9.1f)
        t = 1.0f;
    else if (a == a)
        t = 1.0f - 2.0f / (exp (a + a) + 1.0f);
    else
        return x;
    return x < 0.0f ? -t : t;
}

// 20 log10 (x + 1e-9), or -180 when that sum is not above 1e-9 (silence, and NaN); infinity stays.
// Worked out in double, so the float result is the nearest to the exact value.
inline float levelDb (float linear) noexcept
{
    const float x = linear + 1e-9f;
    if (! (x > 1e-9f))
        return -180.0f;
    if (! (x <= std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::infinity();
    return (float) (8.68588963806503655 * logOfPositive (x));
}

// 10^(dB / 20) through e^x, for the gains worked out at every frame; the float result is the
// nearest to e^x, and 0 dB is exactly 1.
inline float gainOfDb (float db) noexcept { return expOfGain (db * 0.115129254649702f); }

#if defined(__SSE2__)
// Two values of levelDb at once: the same operations in the same order in each lane, so each gives
// the bits of levelDb.
inline void levelsDbOfTwo (float* x) noexcept
{
    const __m128 v = _mm_add_ps (_mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (x))), _mm_set1_ps (1e-9f));
    const __m128i bits = _mm_castps_si128 (v);
    const __m128i exponent = _mm_sub_epi32 (_mm_and_si128 (_mm_srli_epi32 (bits, 23), _mm_set1_epi32 (0xff)), _mm_set1_epi32 (127));
    const __m128 mantissa = _mm_castsi128_ps (_mm_or_si128 (_mm_and_si128 (bits, _mm_set1_epi32 (0x007fffff)), _mm_set1_epi32 (0x3f800000)));
    const __m128d one = _mm_set1_pd (1.0);
    __m128d m = _mm_cvtps_pd (mantissa);
    __m128d e = _mm_cvtepi32_pd (exponent);
    const __m128d high = _mm_cmpgt_pd (m, _mm_set1_pd (1.41421356237309505));
    m = _mm_mul_pd (m, _mm_or_pd (_mm_and_pd (high, _mm_set1_pd (0.5)), _mm_andnot_pd (high, one)));
    e = _mm_add_pd (e, _mm_and_pd (high, one));
    const __m128d s = _mm_div_pd (_mm_sub_pd (m, one), _mm_add_pd (m, one));
    const __m128d z = _mm_mul_pd (s, s);
    __m128d series = _mm_mul_pd (z, _mm_set1_pd (1.0 / 11.0));
    for (const double c : { 1.0 / 9.0, 1.0 / 7.0, 1.0 / 5.0, 1.0 / 3.0 })
        series = _mm_mul_pd (z, _mm_add_pd (_mm_set1_pd (c), series));
    series = _mm_add_pd (one, series);
    const __m128d ln = _mm_add_pd (_mm_mul_pd (e, _mm_set1_pd (0.693147180559945309)), _mm_mul_pd (_mm_add_pd (s, s), series));
    const __m128 db = _mm_cvtpd_ps (_mm_mul_pd (_mm_set1_pd (8.68588963806503655), ln));
    const __m128 finite = _mm_cmple_ps (v, _mm_set1_ps (std::numeric_limits<float>::max()));
    const __m128 audible = _mm_cmpgt_ps (v, _mm_set1_ps (1e-9f));
    __m128 result = _mm_or_ps (_mm_and_ps (finite, db), _mm_andnot_ps (finite, _mm_set1_ps (std::numeric_limits<float>::infinity())));
    result = _mm_or_ps (_mm_and_ps (audible, result), _mm_andnot_ps (audible, _mm_set1_ps (-180.0f)));
    _mm_storel_epi64 (reinterpret_cast<__m128i*> (x), _mm_castps_si128 (result));
}

// Two values of gainOfDb at once, each lane giving the bits of gainOfDb.
inline void gainsOfDbOfTwo (float* x) noexcept
{
    const __m128 xs = _mm_mul_ps (_mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (x))), _mm_set1_ps (0.115129254649702f));
    const __m128d shift = _mm_set1_pd (6755399441055744.0);
    const __m128d d = _mm_cvtps_pd (xs);
    const __m128d n = _mm_sub_pd (_mm_add_pd (_mm_mul_pd (d, _mm_set1_pd (5.77078016355585363)), shift), shift);
    const __m128d r = _mm_sub_pd (d, _mm_mul_pd (n, _mm_set1_pd (0.173286795139986327)));
    __m128d p = _mm_mul_pd (r, _mm_set1_pd (1.0 / 5040.0));
    for (const double c : { 1.0 / 720.0, 1.0 / 120.0, 1.0 / 24.0, 1.0 / 6.0, 0.5, 1.0 })
        p = _mm_mul_pd (r, _mm_add_pd (_mm_set1_pd (c), p));
    p = _mm_add_pd (_mm_set1_pd (1.0), p);
    constexpr double quarterPowers[] = { 1.0, 1.18920711500272107, 1.41421356237309505, 1.68179283050742909 };
    const __m128i k = _mm_cvttpd_epi32 (n);
    const __m128d quarter = _mm_set_pd (quarterPowers[_mm_cvtsi128_si32 (_mm_srli_si128 (k, 4)) & 3], quarterPowers[_mm_cvtsi128_si32 (k) & 3]);
    const __m128i biased = _mm_add_epi32 (_mm_srai_epi32 (k, 2), _mm_set1_epi32 (1023));
    const __m128d scale = _mm_castsi128_pd (_mm_slli_epi64 (_mm_unpacklo_epi32 (biased, _mm_setzero_si128()), 52));
    __m128 result = _mm_cvtpd_ps (_mm_mul_pd (_mm_mul_pd (p, quarter), scale));
    const __m128 tiny = _mm_cmplt_ps (xs, _mm_set1_ps (-87.3365f));
    const __m128 huge = _mm_cmpgt_ps (xs, _mm_set1_ps (88.7228f));
    const __m128 nan = _mm_cmpunord_ps (xs, xs);
    result = _mm_andnot_ps (tiny, result);
    result = _mm_or_ps (_mm_and_ps (huge, _mm_set1_ps (std::numeric_limits<float>::infinity())), _mm_andnot_ps (huge, result));
    result = _mm_or_ps (_mm_and_ps (nan, xs), _mm_andnot_ps (nan, result));
    _mm_storel_epi64 (reinterpret_cast<__m128i*> (x), _mm_castps_si128 (result));
}

// Four values of tanh at once: both of its forms in every lane with the operations of the one-value
// form, the lane's own chosen, so each gives the bits of tanh.
inline void tanhOfFour (float* values) noexcept
{
    const __m128 x = _mm_loadu_ps (values);
    const __m128 sign = _mm_and_ps (x, _mm_set1_ps (-0.0f));
    const __m128 a = _mm_andnot_ps (_mm_set1_ps (-0.0f), x);

    const __m128 z = _mm_mul_ps (x, x);
    __m128 p = _mm_set1_ps (-5.70498872745e-3f);
    for (const float c : { 2.06390887954e-2f, -5.37397155531e-2f, 1.33314422036e-1f, -3.33332819422e-1f })
        p = _mm_add_ps (_mm_mul_ps (p, z), _mm_set1_ps (c));
    const __m128 small = _mm_add_ps (_mm_mul_ps (_mm_mul_ps (p, z), x), x);

    // e^(2 |x|) as exp gives it; the lanes that take it lie well inside exp's range.
    const __m128 twice = _mm_add_ps (a, a);
    const __m128 shift = _mm_set1_ps (12582912.0f);
    const __m128 n = _mm_sub_ps (_mm_add_ps (_mm_mul_ps (twice, _mm_set1_ps (1.44269504088896341f)), shift), shift);
    const __m128 r = _mm_sub_ps (_mm_sub_ps (twice, _mm_mul_ps (n, _mm_set1_ps (0.693359375f))), _mm_mul_ps (n, _mm_set1_ps (-2.12194440e-4f)));
    const __m128 rr = _mm_mul_ps (r, r);
    __m128 q = _mm_set1_ps (1.9875691500e-4f);
    for (const float c : { 1.3981999507e-3f, 8.3334519073e-3f, 4.1665795894e-2f, 1.6666665459e-1f, 5.0000001201e-1f })
        q = _mm_add_ps (_mm_mul_ps (q, r), _mm_set1_ps (c));
    q = _mm_add_ps (_mm_add_ps (_mm_mul_ps (q, rr), r), _mm_set1_ps (1.0f));
    const __m128 power = _mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (_mm_cvttps_epi32 (n), _mm_set1_epi32 (127)), 23));
    const __m128 e = _mm_mul_ps (q, power);
    const __m128 one = _mm_set1_ps (1.0f);
    const __m128 large = _mm_sub_ps (one, _mm_div_ps (_mm_set1_ps (2.0f), _mm_add_ps (e, one)));

    const __m128 isSmall = _mm_cmplt_ps (a, _mm_set1_ps (0.625f));
    const __m128 isOne = _mm_cmpgt_ps (a, _mm_set1_ps (9.1f));
    const __m128 isNan = _mm_cmpunord_ps (x, x);
    __m128 t = _mm_or_ps (_mm_and_ps (isOne, one), _mm_andnot_ps (isOne, large));
    t = _mm_or_ps (t, sign);  // t is positive here: this is -t for a negative x
    t = _mm_or_ps (_mm_and_ps (isNan, x), _mm_andnot_ps (isNan, t));
    _mm_storeu_ps (values, _mm_or_ps (_mm_and_ps (isSmall, small), _mm_andnot_ps (isSmall, t)));
}
#endif

// tanh of n values in place, four at a time where the processor has SSE2 (with the same bits).
inline void tanhs (float* x, size_t n) noexcept
{
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4)
        tanhOfFour (x + i);
#endif
    for (; i < n; ++i)
        x[i] = tanh (x[i]);
}

// levelDb of n values in place, four at a time where the processor has AVX2 and avx2 is asked for,
// else two at a time where it has SSE2 (with the same bits).
inline void levelsDbOn (float* x, int n, bool avx2) noexcept
{
    int i = 0;
    if (avx2)
    {
        i = n & ~3;
        levelsDbOfFours (x, i);
    }
#if defined(__SSE2__)
    for (; i + 2 <= n; i += 2)
        levelsDbOfTwo (x + i);
#endif
    for (; i < n; ++i)
        x[i] = levelDb (x[i]);
}

// levelDb of n values in place in the fastest form the processor has.
inline void levelsDb (float* x, int n) noexcept { levelsDbOn (x, n, avx2Available()); }

// gainOfDb of n values in place, four at a time where the processor has AVX2 and avx2 is asked
// for, else two at a time where it has SSE2 (with the same bits); there two 0 dB in a row (a band
// below its knee) are 1 without the work.
inline void gainsOfDbOn (float* x, int n, bool avx2) noexcept
{
    int i = 0;
    if (avx2)
    {
        i = n & ~3;
        gainsOfDbOfFours (x, i);
    }
#if defined(__SSE2__)
    for (; i + 2 <= n; i += 2)
    {
        if (x[i] == 0.0f && x[i + 1] == 0.0f)
            x[i] = x[i + 1] = 1.0f;
        else
            gainsOfDbOfTwo (x + i);
    }
#endif
    for (; i < n; ++i)
        x[i] = gainOfDb (x[i]);
}

// gainOfDb of n values in place in the fastest form the processor has.
inline void gainsOfDb (float* x, int n) noexcept { gainsOfDbOn (x, n, avx2Available()); }

} // namespace marrowick::lab::oskenmath
