// Compiled with -mavx2 and without fused multiply-adds (audio/CMakeLists.txt); called only where the
// processor has AVX2. The steps are those of levelsDbOfTwo and gainsOfDbOfTwo in OskenFastMath.h,
// four lanes wide.
#include "audio/effects/OskenFastMathAvx2.h"

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace marrowick::lab::oskenmath
{
#if defined(__AVX2__)
bool avx2FormsBuilt() noexcept { return true; }

// Works in place and leaves a remainder of up to three values untouched. For 10 values levelsDbOn
// passes 8 and converts the last two itself.
void levelsDbOfFours (float* x, int n) noexcept
{
    const __m128 floatMax = _mm_set1_ps (3.40282347e+38f), silence = _mm_set1_ps (1e-9f);
    const __m256d one = _mm256_set1_pd (1.0);
    for (int i = 0; i + 4 <= n; i += 4)
    {
        // The small offset turns a zero input into a normal float, so the exponent field taken
        // apart below is meaningful for silence too.
        const __m128 v = _mm_add_ps (_mm_loadu_ps (x + i), silence);
        const __m128i bits = _mm_castps_si128 (v);
        // Splits v into 2^e times m with m in [1, 2): for v = 3, e is 1 and m is 1.5.
        const __m128i exponent = _mm_sub_epi32 (_mm_and_si128 (_mm_srli_epi32 (bits, 23), _mm_set1_epi32 (0xff)), _mm_set1_epi32 (127));
        const __m128 mantissa = _mm_castsi128_ps (_mm_or_si128 (_mm_and_si128 (bits, _mm_set1_epi32 (0x007fffff)), _mm_set1_epi32 (0x3f800000)));
        __m256d m = _mm256_cvtps_pd (mantissa);
        __m256d e = _mm256_cvtepi32_pd (exponent);
        // Halving the larger mantissas and raising their exponent keeps |s| below about 0.172,
        // where the short series is accurate. For v = 3, m becomes 0.75 and e becomes 2, and 2 ln
        // 2 + ln 0.75 is again ln 3.
        const __m256d high = _mm256_cmp_pd (m, _mm256_set1_pd (1.41421356237309505), _CMP_GT_OQ);
        m = _mm256_mul_pd (m, _mm256_blendv_pd (one, _mm256_set1_pd (0.5), high));
        e = _mm256_add_pd (e, _mm256_and_pd (high, one));
        const __m256d s = _mm256_div_pd (_mm256_sub_pd (m, one), _mm256_add_pd (m, one));
        const __m256d z = _mm256_mul_pd (s, s);
        // Evaluated from the innermost term outwards. Regrouping these steps or fusing a multiply
        // with an add would change the rounding, and lanes would no longer match the bits of
        // levelDb.
        __m256d series = _mm256_mul_pd (z, _mm256_set1_pd (1.0 / 11.0));
        series = _mm256_mul_pd (z, _mm256_add_pd (_mm256_set1_pd (1.0 / 9.0), series));
        series = _mm256_mul_pd (z, _mm256_add_pd (_mm256_set1_pd (1.0 / 7.0), series));
        series = _mm256_mul_pd (z, _mm256_add_pd (_mm256_set1_pd (1.0 / 5.0), series));
        series = _mm256_mul_pd (z, _mm256_add_pd (_mm256_set1_pd (1.0 / 3.0), series));
        series = _mm256_add_pd (one, series);
        const __m256d ln = _mm256_add_pd (_mm256_mul_pd (e, _mm256_set1_pd (0.693147180559945309)), _mm256_mul_pd (_mm256_add_pd (s, s), series));
        const __m128 db = _mm256_cvtpd_ps (_mm256_mul_pd (_mm256_set1_pd (8.68588963806503655), ln));
        // The order of the two selections matters. A NaN fails both comparisons, so it first
        // becomes infinite here and then -180 below; negative input also ends at -180, whatever
        // the logarithm made of its bits.
        const __m128 finite = _mm_cmple_ps (v, floatMax);
        const __m128 audible = _mm_cmpgt_ps (v, silence);
        __m128 result = _mm_or_ps (_mm_and_ps (finite, db), _mm_andnot_ps (finite, _mm_set1_ps (__builtin_inff())));
        result = _mm_or_ps (_mm_and_ps (audible, result), _mm_andnot_ps (audible, _mm_set1_ps (-180.0f)));
        _mm_storeu_ps (x + i, result);
    }
}

// Every lane goes through the whole calculation, even with input out of range; the masks at the
// end replace those results.
void gainsOfDbOfFours (float* x, int n) noexcept
{
    static const double quarterPowers[] = { 1.0, 1.18920711500272107, 1.41421356237309505, 1.68179283050742909 };
    const __m256d shift = _mm256_set1_pd (6755399441055744.0);
    for (int i = 0; i + 4 <= n; i += 4)
    {
        const __m128 xs = _mm_mul_ps (_mm_loadu_ps (x + i), _mm_set1_ps (0.115129254649702f));
        const __m256d d = _mm256_cvtps_pd (xs);
        // Rounds to the nearest count of quarter powers of two. For 6 dB, xs is about 0.6908, k4
        // is 4 and r is about -0.0024, so the result is 2 e^r, about 1.995.
        const __m256d k4 = _mm256_sub_pd (_mm256_add_pd (_mm256_mul_pd (d, _mm256_set1_pd (5.77078016355585363)), shift), shift);
        const __m256d r = _mm256_sub_pd (d, _mm256_mul_pd (k4, _mm256_set1_pd (0.173286795139986327)));
        __m256d p = _mm256_mul_pd (r, _mm256_set1_pd (1.0 / 5040.0));
        p = _mm256_mul_pd (r, _mm256_add_pd (_mm256_set1_pd (1.0 / 720.0), p));
        p = _mm256_mul_pd (r, _mm256_add_pd (_mm256_set1_pd (1.0 / 120.0), p));
        p = _mm256_mul_pd (r, _mm256_add_pd (_mm256_set1_pd (1.0 / 24.0), p));
        p = _mm256_mul_pd (r, _mm256_add_pd (_mm256_set1_pd (1.0 / 6.0), p));
        p = _mm256_mul_pd (r, _mm256_add_pd (_mm256_set1_pd (0.5), p));
        p = _mm256_mul_pd (r, _mm256_add_pd (_mm256_set1_pd (1.0), p));
        p = _mm256_add_pd (_mm256_set1_pd (1.0), p);
        // The low two bits choose the quarter power and the rest is the whole exponent. The
        // arithmetic shift keeps this right below zero: k = -3 gives 2^-1 times 2^(1/4), which is
        // 2^(-3/4).
        const __m128i k = _mm256_cvttpd_epi32 (k4);
        // The mask is all ones, so each lane is loaded from the table; 8 is the size of a double
        // in bytes.
        const __m256d quarter = _mm256_mask_i32gather_pd (_mm256_setzero_pd(), quarterPowers, _mm_and_si128 (k, _mm_set1_epi32 (3)),
                                                          _mm256_castsi256_pd (_mm256_set1_epi64x (-1)), 8);
        const __m128i biased = _mm_add_epi32 (_mm_srai_epi32 (k, 2), _mm_set1_epi32 (1023));
        // Widened to 64 bits first, so that the shift by 52 lands the biased exponent in the
        // exponent field of a double.
        const __m256d scale = _mm256_castsi256_pd (_mm256_slli_epi64 (_mm256_cvtepu32_epi64 (biased), 52));
        __m128 result = _mm256_cvtpd_ps (_mm256_mul_pd (_mm256_mul_pd (p, quarter), scale));
        const __m128 tiny = _mm_cmplt_ps (xs, _mm_set1_ps (-87.3365f));
        const __m128 huge = _mm_cmpgt_ps (xs, _mm_set1_ps (88.7228f));
        const __m128 nan = _mm_cmpunord_ps (xs, xs);
        // NaN fails both range comparisons, so its lanes are put back last, after zero and
        // infinity have been chosen.
        result = _mm_andnot_ps (tiny, result);
        result = _mm_or_ps (_mm_and_ps (huge, _mm_set1_ps (__builtin_inff())), _mm_andnot_ps (huge, result));
        result = _mm_or_ps (_mm_and_ps (nan, xs), _mm_andnot_ps (nan, result));
        _mm_storeu_ps (x + i, result);
    }
}
#else
// Returning false keeps avx2Available false, so levelsDb and gainsOfDb take the other forms. The
// empty functions below would leave the values unconverted.
bool avx2FormsBuilt() noexcept { return false; }
void levelsDbOfFours (float*, int) noexcept {}
void gainsOfDbOfFours (float*, int) noexcept {}
#endif
} // namespace marrowick::lab::oskenmath
