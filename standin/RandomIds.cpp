/*
 * Draws bytes from OpenSSL's generator and writes them as plain hex or as a UUID; if the draw
 * fails an exception leaves the function, so no id is returned.
 */
#include "standin/RandomIds.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace marrowick::standin
{
namespace
{
std::vector<unsigned char> randomBytes (int count)
{
    std::vector<unsigned char> bytes ((size_t) count);
    if (RAND_bytes (bytes.data(), count) != 1)
        throw std::runtime_error ("no random bytes");
    return bytes;
}

std::string hex (const std::vector<unsigned char>& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (const auto b : bytes)
    {
        // The high half comes first, so the byte 0x3f becomes "3f" and 16 bytes give 32 digits.
        text.push_back (digits[b >> 4]);
        text.push_back (digits[b & 15]);
    }
    return text;
}
} // namespace

std::string randomHex (int bytes)
{
    return hex (randomBytes (bytes));
}

std::string randomUuid()
{
    auto bytes = randomBytes (16);
    // The version and variant bits are fixed here: 0xab in byte 6 becomes 0x4b, and 0xff in byte 8
    // becomes 0xbf.
    bytes[6] = (unsigned char) ((bytes[6] & 0x0f) | 0x40);
    bytes[8] = (unsigned char) ((bytes[8] & 0x3f) | 0x80);
    const auto text = hex (bytes);
    return text.substr (0, 8) + "-" + text.substr (8, 4) + "-" + text.substr (12, 4) + "-" + text.substr (16, 4) + "-"
           + text.substr (20);
}
} // namespace marrowick::standin
