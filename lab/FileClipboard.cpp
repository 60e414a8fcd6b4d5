/*
 * Builds clipboard contents as plain data, without touching a clipboard: percent-encoded URI text
 * for a list of paths, or a binary block for a single path. Both work on encoded units, UTF-8
 * bytes in the first and UTF-16 units in the second.
 */
#include "lab/FileClipboard.h"

#include <cstring>

namespace marrowick::lab
{
namespace
{
bool unreserved (unsigned char c)
{
    // The slash passes too, so that the path keeps its separators.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_'
           || c == '~' || c == '/';
}

void putLittleEndian32 (char* at, juce::uint32 value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = (char) ((value >> (8 * i)) & 0xff);
}
} // namespace

juce::String uriListText (const juce::StringArray& absolutePaths)
{
    juce::String text;
    for (const auto& path : absolutePaths)
    {
        juce::String uri ("file://");
        const auto* bytes = path.toRawUTF8();
        for (size_t i = 0, n = std::strlen (bytes); i < n; ++i)
        {
            // Unsigned, because a negative char would widen to eight hex digits; a space gives %20
            // and "é" gives %C3%A9.
            const auto c = (unsigned char) bytes[i];
            if (unreserved (c))
                uri += juce::String::charToString ((juce::juce_wchar) c);
            else
                uri += "%" + juce::String::toHexString ((int) c).paddedLeft ('0', 2).toUpperCase();
        }
        text << uri << "\r\n";
    }
    return text;
}

juce::MemoryBlock shellFileListBlock (const juce::String& absolutePath)
{
    const auto* units = absolutePath.toUTF16().getAddress();
    size_t n = 0;
    while (units[n] != 0)
        ++n;
    // Zero-filled, which supplies both terminators: three units take 30 bytes, names at 20 to 25
    // and zeros from 26.
    juce::MemoryBlock block (2 * n + 24, true);
    auto* data = static_cast<char*> (block.getData());
    putLittleEndian32 (data, 20);     // offset of the file list
    putLittleEndian32 (data + 16, 1); // wide names
    for (size_t i = 0; i < n; ++i)
    {
        data[20 + 2 * i] = (char) (units[i] & 0xff);
        data[21 + 2 * i] = (char) ((units[i] >> 8) & 0xff);
    }
    return block;
}
} // namespace marrowick::lab
