/*
 * Decides whether raw bytes may become text and converts them when they may. The decoder first
 * walks the whole buffer, and that walk hands each byte of 0x80 or above to the sequence check,
 * which answers how far to advance, or 0 to refuse the buffer. No state is kept between calls.
 */
#include "core/Utf8Text.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace marrowick
{
int utf8SequenceLength (const char* p, size_t available)
{
    if (available == 0)
        return 0;
    const auto byte = [p] (int i) { return static_cast<unsigned char> (p[i]); };
    const auto lead = byte (0);
    int length = 0;
    unsigned char low = 0x80, high = 0xbf; // allowed range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
    {
        length = 3;
        // After e0 the second byte starts at a0, so e0 80 80, an overlong U+0000, is refused;
        // after ed it ends at 9f, so ed a0 80, the surrogate U+D800, is refused.
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    }
    else if (lead >= 0xf0 && lead <= 0xf4)
    {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    }
    else
        return 0;
    // The length test must stay first, since it keeps byte (1) inside the available bytes.
    if ((size_t) length > available || byte (1) < low || byte (1) > high)
        return 0;
    for (int i = 2; i < length; ++i)
        if (byte (i) < 0x80 || byte (i) > 0xbf)
            return 0;
    return length;
}

bool isWellFormedUtf8Text (const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*> (data);
    for (size_t i = 0; i < size;)
    {
        // Eight ASCII bytes without a NUL at a time: the common case of the program's own files.
        if (size - i >= 8)
        {
            std::uint64_t word;
            std::memcpy (&word, bytes + i, 8);
            const bool ascii = (word & 0x8080808080808080ULL) == 0;
            // A zero byte borrows and gets its top bit set. A word failing either test is walked
            // bytewise below, where the NUL is found.
            const bool hasNul = ((word - 0x0101010101010101ULL) & ~word & 0x8080808080808080ULL) != 0;
            if (ascii && ! hasNul)
            {
                i += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char> (bytes[i]);
        if (c == 0)
            return false;
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        const int length = utf8SequenceLength (bytes + i, size - i);
        if (length == 0)
            return false;
        i += (size_t) length;
    }
    return true;
}

bool decodeUtf8Text (const void* data, size_t size, juce::String& text)
{
    text.clear();
    if (size > (size_t) std::numeric_limits<int>::max())
        return false; // the framework's text length is an int
    if (! isWellFormedUtf8Text (data, size))
        return false;
    text = juce::String::fromUTF8 (static_cast<const char*> (data), (int) size);
    return true;
}
} // namespace marrowick
