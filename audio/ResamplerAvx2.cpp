// Compiled with -mavx2 (audio/CMakeLists.txt); called only where the processor has AVX2.
#include "audio/ResamplerLanes.h"

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace marrowick::resampling
{
#if defined(__AVX2__)
bool avx2LanesBuilt() noexcept { return true; }

// One 256-bit accumulator per block of four rows; the four blocks hide the latency of the adds.
void runLanesAvx2 (const LaneJob& job) noexcept
{
    const double* w = job.weights;
    // Each position holds four doubles, one per lane, so the first tap lies 4 * first doubles into
    // a block: first = 10 starts at double 40.
    const double* b0 = job.windows + 4 * job.first;
    const double* b1 = b0 + job.blockStride;
    const double* b2 = b1 + job.blockStride;
    const double* b3 = b2 + job.blockStride;
    __m256d s0 = _mm256_setzero_pd(), s1 = s0, s2 = s0, s3 = s0;
    // Multiply and add stay separate instructions: a fused one would round once instead of twice,
    // and the last bit could then differ between paths. The taps are added in ascending order for
    // the same reason.
    for (int r = 0; r < job.taps; ++r)
    {
        const __m256d weight = _mm256_broadcast_sd (w + r);
        s0 = _mm256_add_pd (s0, _mm256_mul_pd (_mm256_loadu_pd (b0 + 4 * r), weight));
        s1 = _mm256_add_pd (s1, _mm256_mul_pd (_mm256_loadu_pd (b1 + 4 * r), weight));
        s2 = _mm256_add_pd (s2, _mm256_mul_pd (_mm256_loadu_pd (b2 + 4 * r), weight));
        s3 = _mm256_add_pd (s3, _mm256_mul_pd (_mm256_loadu_pd (b3 + 4 * r), weight));
    }
    const __m256d scale = _mm256_set1_pd (job.scale);
    const __m256d sums[LaneJob::blocks] = { s0, s1, s2, s3 };
    for (int b = 0; b < LaneJob::blocks; ++b)
    {
        alignas (16) float out[4];
        // Scaling happens in double, so each output is rounded to float just once. The aligned
        // store needs the alignas on the array.
        _mm_store_ps (out, _mm256_cvtpd_ps (_mm256_mul_pd (sums[b], scale)));
        // Lane 1 of block 2 is row 9 and lands at destination[9 * laneStride].
        for (int l = 0; l < 4; ++l)
            job.destination[(4 * b + l) * job.laneStride] = out[l];
    }
}
#else
bool avx2LanesBuilt() noexcept { return false; }
void runLanesAvx2 (const LaneJob& job) noexcept { runLanesPortable (job); }
#endif
} // namespace marrowick::resampling
