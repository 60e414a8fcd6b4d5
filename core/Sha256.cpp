/*
 * Computes SHA-256 digests as 64 lower-case hex digits. update hashes full 64-byte blocks as they
 * arrive and keeps the rest in pending, so a message may come in pieces of any size; finishHex
 * pads it, writes out state and resets the object for the next message. sha256Hex takes one whole
 * buffer, through OpenSSL above sha256LibraryThreshold and otherwise, or when that fails, through
 * Sha256.
 */
#include "core/Sha256.h"

#include <openssl/evp.h>

#include <cstring>

namespace marrowick
{
namespace
{
constexpr std::uint32_t roundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// n must lie from 1 to 31: with 0 the left shift would be by 32, which is undefined for a 32-bit
// value.
constexpr std::uint32_t rotateRight (std::uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}
} // namespace

void Sha256::reset()
{
    state = { 0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19 };
    pendingLength = 0;
    totalLength = 0;
}

void Sha256::processBlock (const std::uint8_t* block)
{
    std::uint32_t w[64];
    // Joined by shifts, most significant byte first, so the machine's byte order does not matter:
    // 61 62 63 80 becomes 0x61626380.
    for (int i = 0; i < 16; ++i)
        w[i] = (std::uint32_t) block[i * 4] << 24 | (std::uint32_t) block[i * 4 + 1] << 16
               | (std::uint32_t) block[i * 4 + 2] << 8 | (std::uint32_t) block[i * 4 + 3];
    for (int i = 16; i < 64; ++i)
    {
        const auto s0 = rotateRight (w[i - 15], 7) ^ rotateRight (w[i - 15], 18) ^ (w[i - 15] >> 3);
        const auto s1 = rotateRight (w[i - 2], 17) ^ rotateRight (w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    auto a = state[0], b = state[1], c = state[2], d = state[3], e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i)
    {
        const auto t1 = h + (rotateRight (e, 6) ^ rotateRight (e, 11) ^ rotateRight (e, 25)) + ((e & f) ^ (~e & g))
                        + roundConstants[i] + w[i];
        const auto t2 = (rotateRight (a, 2) ^ rotateRight (a, 13) ^ rotateRight (a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The order matters: each line saves a variable that the next one overwrites. t1 and t2
        // are taken before, from the old values.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

void Sha256::update (const void* bytes, size_t length)
{
    // Also keeps a null pointer with no length away from memcpy.
    if (length == 0)
        return;
    auto* data = static_cast<const std::uint8_t*> (bytes);
    totalLength += length;
    // Waiting bytes come earlier in the message, so their block is filled first. With 60 waiting
    // and 10 arriving, take is 4 and 6 bytes go on to the code below.
    if (pendingLength > 0)
    {
        const size_t take = std::min (length, pending.size() - pendingLength);
        std::memcpy (pending.data() + pendingLength, data, take);
        pendingLength += take;
        data += take;
        length -= take;
        // Going on would set pendingLength to 0 and lose the waiting bytes.
        if (pendingLength < pending.size())
            return;
        processBlock (pending.data());
        pendingLength = 0;
    }
    for (; length >= 64; data += 64, length -= 64)
        processBlock (data);
    std::memcpy (pending.data(), data, length);
    pendingLength = length;
}

std::string Sha256::finishHex()
{
    // Taken before the padding passes through update, which adds to totalLength.
    const std::uint64_t bits = totalLength * 8;
    // 0x80, zeros up to 56 mod 64, then the length in bits, big-endian.
    std::uint8_t padding[72] = { 0x80 };
    // The count includes the 0x80 byte. With 3 bytes pending it is 53, and 3 + 53 + 8 fills one
    // block; with 60 it is also 60, and 60 + 60 + 8 fills two. The largest count, 64 at 56
    // pending, just fits the array with the 8 length bytes.
    const size_t zeros = (pendingLength < 56 ? 56 - pendingLength : 120 - pendingLength);
    for (int i = 0; i < 8; ++i)
        padding[zeros + (size_t) i] = (std::uint8_t) (bits >> (56 - 8 * i));
    update (padding, zeros + 8);

    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve (64);
    for (auto word : state)
        for (int shift = 28; shift >= 0; shift -= 4)
            hex.push_back (digits[(word >> shift) & 0xf]);
    reset();
    return hex;
}

std::string sha256Hex (const void* bytes, size_t length)
{
    if (length > sha256LibraryThreshold)
    {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int digestLength = 0;
        if (EVP_Digest (bytes, length, digest, &digestLength, EVP_sha256(), nullptr) == 1 && digestLength == 32)
        {
            static constexpr char digits[] = "0123456789abcdef";
            std::string hex;
            hex.reserve (64);
            for (unsigned int i = 0; i < digestLength; ++i)
            {
                // High half first, as in finishHex, so both ways give the same text.
                hex.push_back (digits[digest[i] >> 4]);
                hex.push_back (digits[digest[i] & 0xf]);
            }
            return hex;
        }
        // Without a working libcrypto the program's own hasher still gives the digest.
    }
    Sha256 hasher;
    hasher.update (bytes, length);
    return hasher.finishHex();
}
} // namespace marrowick
