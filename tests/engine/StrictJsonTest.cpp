#include "engine/StrictJson.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace marrowick;

TEST (StrictJson, AcceptsOnlyStrictJson)
{
    struct Case
    {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        { "{\"a\": [1, 2.5, -0, 1e3, true, false, null, \"x\"]}", true },
        { " \t\r\n{}\n", true },
        { "\"\\ud83d\\ude00\"", true },
        { "'single'", false },
        { "{\"a\": 1,}", false },
        { "[1,]", false },
        { "{\"a\": 1} x", false },
        { "{\"a\": 1}{}", false },
        { "{a: 1}", false },
        { "{\"a\": 1, \"a\": 2}", false },
        { "{\"\": 1}", false },
        { "01", false },
        { "1.", false },
        { ".5", false },
        { "+1", false },
        { "NaN", false },
        { "1e999", false },
        { "\"\\ud83d\"", false },
        { "\"\\ude00\"", false },
        { "\"\\u0000\"", false },
        { "\"tab\there\"", false },
        { "\"\\x41\"", false },
        { "// comment\n1", false },
        { "", false },
        { "tru", false },
    };
    for (const auto& c : cases)
    {
        juce::var v;
        EXPECT_EQ (parseStrictJson (juce::String (juce::CharPointer_UTF8 (c.text)), v), c.accepted) << c.text;
    }
}

TEST (StrictJson, NumbersKeepTheirKindAndObjectsTheirOrder)
{
    juce::var v;
    ASSERT_TRUE (parseStrictJson (juce::String ("{\"z\": 1, \"a\": 4294967296, \"m\": 1.0, \"b\": 99999999999999999999}"), v));
    EXPECT_TRUE (v["z"].isInt());
    EXPECT_TRUE (v["a"].isInt64());
    EXPECT_TRUE (v["m"].isDouble());
    EXPECT_TRUE (v["b"].isDouble());
    const auto& props = v.getDynamicObject()->getProperties();
    EXPECT_EQ (props.getName (0).toString(), "z");
    EXPECT_EQ (props.getName (3).toString(), "b");
}

TEST (StrictJson, DeepNestingAndInvalidUtf8AreRefused)
{
    juce::var v;
    EXPECT_TRUE (parseStrictJson (juce::String::repeatedString ("[", 64) + juce::String::repeatedString ("]", 64), v));
    EXPECT_FALSE (parseStrictJson (juce::String::repeatedString ("[", 65) + juce::String::repeatedString ("]", 65), v));
    EXPECT_FALSE (parseStrictJson (juce::String::repeatedString ("[", 100000), v));
    const char bad[] = { '"', (char) 0xC3, '"' };
    EXPECT_FALSE (parseStrictJson (juce::MemoryBlock (bad, sizeof (bad)), v));
    const char nul[] = { '"', 'a', '"', 0 };
    EXPECT_FALSE (parseStrictJson (juce::MemoryBlock (nul, sizeof (nul)), v));
}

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
    file.replaceWithText ("0123456789A", false, false, nullptr);
    EXPECT_FALSE (readSmallTextFile (file, 1, 10, text));
    EXPECT_FALSE (readSmallTextFile (temp.file(), 1, 10, text)); // a folder
}
