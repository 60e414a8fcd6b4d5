/*
 * Checks that byte buffers become text only when they are well-formed UTF-8 without NUL bytes. A
 * table of named byte sequences goes through a small decoding helper that returns both the verdict
 * and the resulting text. Further tests cover the sequence length check at the end of a buffer and
 * bad bytes at varying offsets in a long ASCII run.
 */
#include "core/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace marrowick;

namespace
{
juce::String decoded (const std::string& bytes, bool& ok)
{
    // Starting from non-empty text shows that a refused decode clears the output; without it,
    // leaving the text untouched would go unnoticed.
    juce::String text ("stale");
    ok = decodeUtf8Text (bytes.data(), bytes.size(), text);
    return text;
}
} // namespace

TEST (Utf8Text, OnlyWellFormedTextWithoutNulBytesIsDecoded)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool accepted;
    };
    // Rows with a NUL give the length explicitly, because a std::string built from a plain literal
    // would end at the first NUL and the case would test different bytes.
    const Case cases[] = {
        { "empty", "", true },
        { "ascii", "{\"a\": 1}\r\n", true },
        { "two bytes", "caf\xc3\xa9", true },
        { "three bytes", "\xe2\x82\xac", true },
        { "four bytes", "\xf0\x9f\x8e\xb5", true },
        { "last code point", "\xf4\x8f\xbf\xbf", true },
        { "last before the surrogates", "\xed\x9f\xbf", true },
        { "first after the surrogates", "\xee\x80\x80", true },
        { "NUL first", std::string ("\0{}", 3), false },
        { "NUL inside", std::string ("{}\0{}", 5), false },
        { "NUL last", std::string ("{}\0", 3), false },
        { "lone continuation byte", "a\x80z", false },
        { "lone lead byte", "a\xc3z", false },
        { "lead byte at the end", "a\xc0", false },
        { "two-byte sequence cut off", "a\xc3", false },
        { "three-byte sequence cut off", "a\xe2\x82", false },
        { "four-byte sequence cut off", "a\xf0\x9f\x8e", false },
        { "overlong NUL", "a\xc0\x80z", false },
        { "overlong slash", "a\xc0\xafz", false },
        { "overlong in three bytes", "a\xe0\x80\xafz", false },
        { "overlong in four bytes", "a\xf0\x80\x80\xafz", false },
        { "first surrogate", "a\xed\xa0\x80z", false },
        { "last surrogate", "a\xed\xbf\xbfz", false },
        { "above the last code point", "a\xf4\x90\x80\x80z", false },
        { "five-byte lead", "a\xf8\x88\x80\x80\x80z", false },
        { "never a byte of UTF-8", "a\xffz", false },
    };
    for (const auto& c : cases)
    {
        // Starts as the opposite of the expected verdict, so the check fails if the result is
        // never set.
        bool ok = ! c.accepted;
        const auto text = decoded (c.bytes, ok);
        EXPECT_EQ (ok, c.accepted) << c.name;
        EXPECT_EQ (std::string (text.toRawUTF8()), c.accepted ? c.bytes : std::string()) << c.name;
    }
}

// A sequence that would fit only with the bytes after the buffer counts as cut off: the check
// never looks past the size it was given.
TEST (Utf8Text, SequenceLengthStaysWithinTheAvailableBytes)
{
    const char euro[] = "\xe2\x82\xac";
    EXPECT_EQ (utf8SequenceLength (euro, 3), 3);
    EXPECT_EQ (utf8SequenceLength (euro, 2), 0);
    EXPECT_EQ (utf8SequenceLength (euro, 0), 0);
    // An ASCII byte also gives 0: the function reports multi-byte sequences, so 0 alone does not
    // mean that the text is malformed.
    EXPECT_EQ (utf8SequenceLength ("a", 1), 0);
    bool ok = true;
    decoded (std::string (euro, 2), ok);
    EXPECT_FALSE (ok);
}

// Long runs of ASCII are checked several bytes at a time; a NUL or a byte outside ASCII is found at
// every position of such a run, and well-formed characters are taken at every position too.
TEST (Utf8Text, EveryPositionInALongTextIsChecked)
{
    struct Insert
    {
        std::string bytes;
        bool accepted;
    };
    const Insert inserts[] = { { std::string ("\0", 1), false }, { "\xff", false }, { "\x80", false }, { "\xc3", false },
                               { "\x7f", true }, { "\xc3\xa9", true }, { "\xf0\x9f\x8e\xb5", true } };
    for (const auto& insert : inserts)
    {
        // Inserting at 0 to 24 covers the front, the 23 gaps and the end of the 24 letters, so the
        // odd byte falls at every offset within a group of eight.
        for (size_t at = 0; at <= 24; ++at)
        {
            auto bytes = std::string (24, 'a');
            bytes.insert (at, insert.bytes);
            bool ok = ! insert.accepted;
            decoded (bytes, ok);
            EXPECT_EQ (ok, insert.accepted) << "byte " << (int) (unsigned char) insert.bytes[0] << " at " << at;
        }
    }
}
