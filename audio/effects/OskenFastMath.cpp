/*
 * Decides once per process, on x86, whether both this build and the processor offer the AVX2
 * forms.
 */
#include "audio/effects/OskenFastMathAvx2.h"

namespace marrowick::lab::oskenmath
{
bool avx2Available() noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool available = avx2FormsBuilt() && __builtin_cpu_supports ("avx2");
    return available;
#else
    return false;
#endif
}
} // namespace marrowick::lab::oskenmath
