/*
 * Recognises x86-64 program images by a few header fields, read from a stream at absolute offsets.
 * Both checks move the stream's position, and a short read or failed seek answers false.
 */
#include "platform/ExecutableImage.h"

namespace marrowick::platform
{
namespace
{
// Reads exactly `bytes` bytes at `offset`.
bool readAt (juce::InputStream& in, juce::int64 offset, void* dest, int bytes)
{
    return in.setPosition (offset) && in.read (dest, bytes) == bytes;
}

// Assembling from single bytes keeps the result independent of host byte order: 0x4D, 0x5A gives
// 0x5A4D.
juce::uint16 le16 (const unsigned char* b) { return (juce::uint16) (b[0] | (b[1] << 8)); }
juce::uint32 le32 (const unsigned char* b)
{
    return (juce::uint32) b[0] | ((juce::uint32) b[1] << 8) | ((juce::uint32) b[2] << 16) | ((juce::uint32) b[3] << 24);
}
} // namespace

bool isPeX64Image (juce::InputStream& in)
{
    unsigned char b[6] {};
    if (! readAt (in, 0, b, 2) || le16 (b) != 0x5A4D)
        return false;
    if (! readAt (in, 60, b, 4))
        return false;
    const juce::int64 offset = le32 (b);
    const auto size = in.getTotalLength();
    // The header offset comes from the file itself, so all six bytes must fit: offset 128 needs a
    // length of at least 134.
    if (offset < 64 || size < 0 || size - 6 < offset)
        return false;
    if (! readAt (in, offset, b, 6))
        return false;
    return le32 (b) == 0x4550 && le16 (b + 4) == 0x8664;
}

bool isElfX8664Image (juce::InputStream& in)
{
    // The 64-byte ELF64 header: magic, class 2 (64-bit), data 1 (little-endian), version 1,
    // type executable or shared object (position-independent executables), machine 62 (x86-64).
    unsigned char h[64] {};
    if (! readAt (in, 0, h, 64))
        return false;
    if (h[0] != 0x7F || h[1] != 'E' || h[2] != 'L' || h[3] != 'F')
        return false;
    if (h[4] != 2 || h[5] != 1 || h[6] != 1)
        return false;
    const auto type = le16 (h + 16);
    return (type == 2 || type == 3) && le16 (h + 18) == 62;
}
} // namespace marrowick::platform
