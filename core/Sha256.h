#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace marrowick
{
// SHA-256 (FIPS 180-4) over bytes held in memory, as 64 lower-case hexadecimal digits.
class Sha256
{
public:
    Sha256() { reset(); }

    void update (const void* bytes, size_t length);
    // The digest of everything fed since the last reset; the hasher is reset afterwards.
    std::string finishHex();

private:
    void reset();
    void processBlock (const std::uint8_t* block);

    std::array<std::uint32_t, 8> state {};
    std::array<std::uint8_t, 64> pending {};
    size_t pendingLength = 0;
    std::uint64_t totalLength = 0;
};

// The digest of one byte string. Up to sha256LibraryThreshold bytes (identity strings and the
// like) the hasher above computes it; larger buffers go through libcrypto, which uses the
// processor's SHA instructions where it has them. Both give the same digest.
inline constexpr size_t sha256LibraryThreshold = 64 * 1024;
std::string sha256Hex (const void* bytes, size_t length);
} // namespace marrowick
