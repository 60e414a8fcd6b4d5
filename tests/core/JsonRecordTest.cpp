/*
 * Checks member look-up in parsed JSON, both through a JsonRecord that remembers its last position
 * and through the free functions that take a parsed value directly.
 */
#include "core/JsonText.h"
#include "core/JsonValues.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace marrowick;

// Members are found by name whatever order they are asked for in (each search starts after the
// member found last), and the same member as often as asked.
TEST (JsonRecord, FindsEveryMemberInAnyOrder)
{
    const auto parsed = parseJsonText ("{\"a\": 1, \"ab\": 2, \"b\": 3, \"c\": 4}");
    ASSERT_TRUE (parsed.wasOk());
    // The second row asks in reverse, so a search must wrap past the end of the object to find the
    // next key; "a" next to "ab" catches a match on a mere prefix.
    const char* orders[][6] = { { "a", "ab", "b", "c", "a", "c" }, { "c", "b", "ab", "a", "a", "ab" }, { "b", "b", "a", "c", "ab", "b" } };
    const std::map<std::string, int> expected { { "a", 1 }, { "ab", 2 }, { "b", 3 }, { "c", 4 } };
    for (const auto& order : orders)
    {
        JsonRecord record (parsed.value());
        ASSERT_TRUE (record.isObject());
        for (const char* key : order)
        {
            const auto* value = record.find (key);
            ASSERT_NE (value, nullptr) << key;
            EXPECT_EQ ((int) *value, expected.at (key)) << key;
            // These misses run between the hits, so they also show that a failed search does not
            // disturb the next successful one.
            EXPECT_FALSE (record.has ("abc"));
            EXPECT_FALSE (record.has (""));
            EXPECT_TRUE (record["d"].isVoid());
        }
    }
    EXPECT_EQ ((int) jsonMember (parsed.value(), "c"), 4);
    EXPECT_FALSE (hasJsonMember (parsed.value(), "d"));

    // A value that is not an object acts as a record without members: look-ups give null or void.
    for (const juce::var& notAnObject : { juce::var(), juce::var (1), juce::var ("a"), juce::var (juce::Array<juce::var> { 1 }) })
    {
        JsonRecord record (notAnObject);
        EXPECT_FALSE (record.isObject());
        EXPECT_EQ (record.find ("a"), nullptr);
        EXPECT_TRUE (record["a"].isVoid());
    }
    const auto none = parseJsonText ("{}");
    JsonRecord empty (none.value());
    EXPECT_TRUE (empty.isObject());
    EXPECT_FALSE (empty.has ("a"));
}
