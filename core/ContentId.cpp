#include "core/ContentId.h"

#include "platform/RegularFileReader.h"

#include <memory>
#include <openssl/evp.h>

namespace marrowick
{
bool isLowerHex (std::string_view text, size_t length)
{
    return text.size() == length && text.find_first_not_of ("0123456789abcdef") == std::string_view::npos;
}

// Every hexadecimal digit is one byte of UTF-8, so the text's bytes give the same answer as its characters.
bool isLowerHex (const juce::String& text, size_t length)
{
    return isLowerHex (std::string_view (text.toRawUTF8(), text.getNumBytesAsUTF8()), length);
}

bool isContentId (const juce::String& text) { return isLowerHex (text, 64); }

// libcrypto uses the processor's SHA instructions, several times faster than a portable loop
// (bench_sha256 measures it beside the framework's hasher).
juce::String sha256OfFile (const juce::File& file, juce::int64 maximumBytes)
{
    platform::RegularFileReader in (file, maximumBytes);
    if (! in.isOpen())
        return {};
    std::unique_ptr<EVP_MD_CTX, decltype (&EVP_MD_CTX_free)> context (EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (context == nullptr || EVP_DigestInit_ex (context.get(), EVP_sha256(), nullptr) != 1)
        return {};
    thread_local std::vector<char> buffer (1 << 20);
    for (;;)
    {
        const int got = in.read (buffer.data(), (int) buffer.size());
        if (in.failed())
            return {};
        if (got == 0)
            break;
        if (EVP_DigestUpdate (context.get(), buffer.data(), (size_t) got) != 1)
            return {};
    }
    // A read error ends the stream early; only a file read to its end has a content id.
    if (in.getPosition() != in.getTotalLength())
        return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex (context.get(), digest, &length) != 1 || length != 32)
        return {};
    return juce::String::toHexString (digest, (int) length, 0);
}
} // namespace marrowick
