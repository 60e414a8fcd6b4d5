/*
 * Hashes memory or a file through OpenSSL's digest calls: a context is initialised, fed bytes and
 * finalised once, and the digest is spelled out in hex. A failed step gives an empty string, so
 * callers tell failure from a digest by emptiness.
 */
#include "standin/Sha256.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

namespace marrowick::standin
{
namespace
{
// Owns the OpenSSL context so that every early return frees it. Copying is deleted because two
// owners would free it twice. The pointer is null when allocation fails, so it is tested before
// use.
struct DigestContext
{
    DigestContext() : context (EVP_MD_CTX_new()) {}
    ~DigestContext() { EVP_MD_CTX_free (context); }
    DigestContext (const DigestContext&) = delete;
    DigestContext& operator= (const DigestContext&) = delete;
    EVP_MD_CTX* context;
};

std::string toHex (const unsigned char* digest, unsigned int length)
{
    static const char* digits = "0123456789abcdef";
    std::string text;
    text.reserve (length * 2);
    for (unsigned int i = 0; i < length; ++i)
    {
        // High half first: the byte 0xa5 becomes "a5".
        text.push_back (digits[digest[i] >> 4]);
        text.push_back (digits[digest[i] & 15]);
    }
    return text;
}

std::string finish (EVP_MD_CTX* context)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex (context, digest, &length) != 1)
        return {};
    return toHex (digest, length);
}
} // namespace

std::string sha256Hex (const void* data, size_t size)
{
    DigestContext hash;
    if (hash.context == nullptr || EVP_DigestInit_ex (hash.context, EVP_sha256(), nullptr) != 1
        || EVP_DigestUpdate (hash.context, data, size) != 1)
        return {};
    return finish (hash.context);
}

std::string sha256Hex (const std::string& bytes)
{
    return sha256Hex (bytes.data(), bytes.size());
}

std::string sha256OfFile (const juce::File& file)
{
    juce::FileInputStream in (file);
    DigestContext hash;
    if (! in.openedOk() || hash.context == nullptr || EVP_DigestInit_ex (hash.context, EVP_sha256(), nullptr) != 1)
        return {};
    // One mebibyte at a time, so memory use does not grow with the file.
    std::vector<char> buffer (1 << 20);
    for (;;)
    {
        const auto got = in.read (buffer.data(), (int) buffer.size());
        if (got < 0)
            return {};
        if (got == 0)
            break;
        if (EVP_DigestUpdate (hash.context, buffer.data(), (size_t) got) != 1)
            return {};
    }
    // A read of 0 also ends the loop short of the end, hence this test.
    return in.isExhausted() ? finish (hash.context) : std::string();
}
} // namespace marrowick::standin
