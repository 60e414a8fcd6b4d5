/*
 * Checks readSmallTextFile at the edges of its size range and with contents or file kinds it must
 * refuse. One path is rewritten between most checks, so their order matters.
 */
#include "engine/StrictJson.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

using namespace marrowick;

TEST (StrictJson, SmallFileReadHonoursItsLimits)
{
    qvtest::TempDir temp;
    const auto file = temp / "f.json";
    juce::String text;
    EXPECT_FALSE (readSmallTextFile (file, 1, 10, text)); // missing
    file.replaceWithText ("", false, false, nullptr);
    EXPECT_FALSE (readSmallTextFile (file, 1, 10, text));
    file.replaceWithText ("0123456789", false, false, nullptr);
    EXPECT_TRUE (readSmallTextFile (file, 1, 10, text));
    EXPECT_EQ (text, "0123456789");
    // Eleven bytes, one above the maximum of 10 that the previous text just met.
    file.replaceWithText ("0123456789A", false, false, nullptr);
    EXPECT_FALSE (readSmallTextFile (file, 1, 10, text));
    EXPECT_FALSE (readSmallTextFile (temp.file(), 1, 10, text)); // a folder
    const char binary[] = { 'a', 0, 'b' };
    file.replaceWithData (binary, sizeof (binary));
    EXPECT_FALSE (readSmallTextFile (file, 1, 10, text));
    // Only well-formed UTF-8: no cut-off sequence, overlong form or encoded surrogate.
    for (const char* bytes : { "a\xc3", "a\xc0\xaf", "a\xe0\x80\xaf", "a\xed\xa0\x80", "a\xf4\x90\x80\x80" })
    {
        file.replaceWithData (bytes, std::strlen (bytes));
        EXPECT_FALSE (readSmallTextFile (file, 1, 10, text)) << bytes;
    }
    // Five bytes but four characters, since the last letter takes two bytes.
    file.replaceWithData ("caf\xc3\xa9", 5);
    EXPECT_TRUE (readSmallTextFile (file, 1, 10, text));
    EXPECT_EQ (text, juce::String::fromUTF8 ("caf\xc3\xa9"));
    const auto fifo = temp / "fifo";
    // Opening a pipe for reading normally waits for a writer, and none exists here. The minimum is
    // 0, so a reported size of 0 cannot be the reason for the refusal.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FALSE (readSmallTextFile (fifo, 0, 10, text)); // must not block
}
