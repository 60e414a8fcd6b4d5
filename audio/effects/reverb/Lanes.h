#pragma once

// The heaviest render loops are built a second time for AVX2, the loader choosing one at start-up;
// not under the sanitizers, whose run-time is not up yet when the loader makes that choice.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
 #define TIDEWRACK_RENDER_CLONES
#elif defined(__has_feature)
 #if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
  #define TIDEWRACK_RENDER_CLONES
 #endif
#endif
#ifndef TIDEWRACK_RENDER_CLONES
 #define TIDEWRACK_RENDER_CLONES __attribute__ ((target_clones ("avx2", "default")))
#endif

namespace Tidewrack
{

// Four floats worked on at once, one per feedback line: the networks keep their lines' filter
// states in these, so that one instruction steps four lines. Each lane does exactly the float
// operations a single line would, in the same order, so a lane gives that line's samples bit for
// bit. Sixteen bytes is the width every x86-64 processor has, so nothing depends on the machine.
typedef float Quad __attribute__ ((vector_size (16)));
typedef int QuadInt __attribute__ ((vector_size (16)));

// The quads that hold count lines (the last one padded with silent lanes).
template <int count>
inline constexpr int quadsFor = (count + 3) / 4;

inline Quad broadcast (float v) noexcept { return Quad { v, v, v, v }; }

// Lanes of a where the mask is set, of b elsewhere.
inline Quad select (QuadInt mask, Quad a, Quad b) noexcept { return (Quad) (((QuadInt) a & mask) | ((QuadInt) b & ~mask)); }
inline QuadInt select (QuadInt mask, QuadInt a, QuadInt b) noexcept { return (a & mask) | (b & ~mask); }

// The framework's fast tanh (FastMathApproximations::tanh) on four lanes, term for term.
[[gnu::always_inline]] inline Quad fastTanh (Quad x) noexcept
{
    const Quad x2 = x * x;
    const Quad numerator = x * (135135.0f + x2 * (17325.0f + x2 * (378.0f + x2)));
    const Quad denominator = 135135.0f + x2 * (62370.0f + x2 * (3150.0f + 28.0f * x2));
    return numerator / denominator;
}

} // namespace Tidewrack
