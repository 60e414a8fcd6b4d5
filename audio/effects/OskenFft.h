#pragma once

#include <array>

namespace marrowick::lab
{

// The forward transform of the dynamics processor's analyser: 512 complex points, unscaled, the
// real and imaginary parts in arrays of their own, in place. Iterative radix 2 with its twiddles
// worked out once in double; the stages from eight points on four butterflies at a time where the
// processor has SSE2.
class OskenFft
{
public:
    static constexpr int order = 9;
    static constexpr int size = 1 << order;

    OskenFft();

    // X[k] = sum of x[n] e^(-2 pi i k n / 512).
    void perform (float* re, float* im) const noexcept;

private:
    std::array<int, size> reversed {};
    // Stage of span 2h: the twiddles e^(-2 pi i j / 2h) for j < h at index h - 1 + j.
    std::array<float, size> twiddleRe {}, twiddleIm {};
};

} // namespace marrowick::lab
