#pragma once

#include <cstdint>

namespace marrowick
{
// The seed of a noise fixture's frame: the 32-bit integer frame x 7919 + 17, wrapping on overflow,
// sign-extended to 64 bits. The arithmetic is done unsigned, where wrapping is defined, so the
// fixture bytes (and their SHA-256) are the same on every run and every build.
inline int64_t fixtureNoiseSeed (int64_t frame)
{
    const auto wrapped = (uint32_t) ((uint32_t) frame * 7919u + 17u);
    // Two's complement reading of the 32 bits; the values above 2^31 - 1 are the negative ones.
    const auto asSigned = wrapped <= 0x7fffffffu ? (int64_t) wrapped : (int64_t) wrapped - (int64_t) 0x100000000LL;
    return asSigned;
}
} // namespace marrowick
