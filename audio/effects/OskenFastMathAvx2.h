#pragma once

// The AVX2 forms of the dynamics processor's buffer functions, in a file of their own compiled for
// AVX2 (audio/CMakeLists.txt) and called only where the processor has it. Declarations only, so that
// nothing inline is compiled for AVX2 where other files may pick it up.
namespace marrowick::lab::oskenmath
{
// Whether the processor runs the AVX2 forms and they were built (OskenFastMath.cpp).
bool avx2Available() noexcept;
// Whether this build compiled the AVX2 forms.
bool avx2FormsBuilt() noexcept;
// levelDb and gainOfDb of the first n values (n a multiple of four), four at a time, each lane with
// the operations of the one-value form, so with its bits.
void levelsDbOfFours (float* x, int n) noexcept;
void gainsOfDbOfFours (float* x, int n) noexcept;
} // namespace marrowick::lab::oskenmath
