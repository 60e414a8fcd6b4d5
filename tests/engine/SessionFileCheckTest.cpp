/*
 * Runs a table of JSON texts through parseStrictJson and then isValidSessionFile, and compares the
 * verdict with the one stored in the row. Rows made by the base lambda start from the same small
 * object and bend one field, so a failing row points at one rule. Boundaries come in pairs, such
 * as a duration of 0.1 accepted and 0.09 refused.
 */
#include "engine/SessionFileCheck.h"
#include "engine/StrictJson.h"

#include <gtest/gtest.h>

using namespace marrowick;

TEST (SessionFileCheck, RecognisesOnlyValidSessions)
{
    // Gives 64 lower-case hex characters, the length of a SHA-256 in hex. The upper-case row has
    // the same digits and must still be refused.
    const juce::String digest = juce::String::repeatedString ("ab", 32);
    struct Case
    {
        juce::String json;
        bool accepted;
    };
    // Values are pasted in as raw JSON text, so a row can tell 1 from 1.0 and "1". The extra text
    // must bring its own leading comma.
    const auto base = [] (const juce::String& schema, const juce::String& duration, const juce::String& variants,
                          const juce::String& extra = {}) {
        return "{\"schemaVersion\": " + schema + ", \"prompt\": \"p\", \"durationSec\": " + duration
               + ", \"variants\": " + variants + extra + "}";
    };
    const Case cases[] = {
        { base ("1", "4", "1"), true },
        { base ("1", "0.1", "4"), true },
        { base ("1", "120", "2"), true },
        { base ("1", "4", "1", ", \"selectedId\": \"\", \"jobId\": \"\""), true },
        { base ("1", "4", "1", ", \"selectedId\": \"" + digest + "\""), true },
        { base ("1", "4", "1", ", \"jobId\": \"" + juce::String::repeatedString ("a", 128) + "\""), true },
        { base ("1.0", "4", "1"), false },
        { base ("\"1\"", "4", "1"), false },
        { base ("2", "4", "1"), false },
        { base ("1", "0.09", "1"), false },
        { base ("1", "120.5", "1"), false },
        { base ("1", "\"4\"", "1"), false },
        { base ("1", "4", "0"), false },
        { base ("1", "4", "5"), false },
        { base ("1", "4", "2.0"), false },
        { base ("1", "4", "1", ", \"selectedId\": \"" + digest.toUpperCase() + "\""), false },
        { base ("1", "4", "1", ", \"selectedId\": \"abc\""), false },
        { base ("1", "4", "1", ", \"selectedId\": 5"), false },
        { base ("1", "4", "1", ", \"jobId\": \"" + juce::String::repeatedString ("a", 129) + "\""), false },
        { base ("1", "4", "1", ", \"jobId\": \"a/b\""), false },
        { "{\"schemaVersion\": 1, \"durationSec\": 4, \"variants\": 1}", false },
        { "[1]", false },
    };
    for (const auto& c : cases)
    {
        juce::var v;
        // Each text has to parse, or a refusal could come from the parser instead of the session
        // check.
        ASSERT_TRUE (parseStrictJson (c.json, v)) << c.json;
        EXPECT_EQ (isValidSessionFile (v), c.accepted) << c.json;
    }
    EXPECT_FALSE (isValidSessionFile (juce::var()));
}
