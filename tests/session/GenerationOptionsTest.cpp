/*
 * Pins how GenerationOptions are written to JSON and read back, and the helpers that interpret
 * them. Writing puts out the full set of keys in a fixed order with fixed number types. Reading
 * starts from the defaults and replaces a field just when the JSON value has the right type and an
 * accepted value, so damaged input degrades to defaults instead of failing. The remaining tests
 * cover sound classes, loop recipes, model choice and tag splitting.
 */
#include "session/GenerationOptions.h"

#include "core/JsonText.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

#include <limits>

using namespace marrowick;

namespace
{
juce::String jsonOf (const juce::var& value)
{
    return juce::JSON::toString (value, true);
}
} // namespace

TEST (GenerationOptions, WritesEveryKeyInOrder)
{
    GenerationOptions o;
    // This is 2^53 + 1, which a double cannot hold. A seed that passed through a double would come
    // back as 9007199254740992.
    o.seed = 9007199254740993LL;
    const auto written = writeGenerationOptions (o);
    juce::StringArray keys;
    // The property set keeps insertion order, so this lists the keys as they were written.
    for (const auto& property : written.getDynamicObject()->getProperties())
        keys.add (property.name.toString());
    EXPECT_EQ (keys.joinIntoString (","),
               "operation,sampleClass,sourceArtifactId,sourcePath,sourceSha256,sourceDurationSec,sourceModelId,"
               "amount,startSec,endSec,seed,strength,bpm,rootMidi,beats,loop,loopRepair,pitchCorrect,adapterId,"
               "modelId,trackType,genres,instruments,mood,duo");
    // A var remembers which number type it was given, so these checks also fix how the values
    // print in JSON.
    EXPECT_TRUE (written["seed"].isInt64());
    EXPECT_TRUE (written["rootMidi"].isInt());
    EXPECT_TRUE (written["loop"].isBool());
    EXPECT_TRUE (written["amount"].isDouble());
}

TEST (GenerationOptions, RoundTripsThroughJsonText)
{
    GenerationOptions o;
    // The values chosen here must be ones that reading accepts, since an unknown operation or
    // model would fall back to the default and break the comparison.
    o.operation = "inpaint";
    o.sampleClass = "pad";
    o.sourcePath = "/home/u/a.wav";
    o.sourceSha256 = juce::String::repeatedString ("ab", 32);
    o.sourceModelId = "small-music";
    o.sourceDurationSec = 3.25;
    o.amount = 0.3;
    o.startSec = 1.0;
    o.endSec = 2.5;
    o.seed = 9007199254740993LL;
    o.strength = 1.5;
    o.bpm = 128.0;
    o.rootMidi = 60;
    o.beats = 8;
    o.loop = o.loopRepair = o.pitchCorrect = o.duo = true;
    o.adapterId = "custom-1";
    o.modelId = "small-music";
    o.trackType = "instrument";
    o.genres = "house, techno";
    o.instruments = "piano";
    o.mood = "dark";
    // Goes through real text and not just a var, so a loss in printing or parsing shows up as
    // well.
    EXPECT_EQ (readGenerationOptions (juce::JSON::parse (jsonOf (writeGenerationOptions (o)))), o);
}

TEST (GenerationOptions, ReadingStartsFromDefaultsAndNormalises)
{
    // A void value and an array are not objects, and both give plain defaults.
    EXPECT_EQ (readGenerationOptions (juce::var()), GenerationOptions());
    EXPECT_EQ (readGenerationOptions (juce::JSON::parse ("[1,2]")), GenerationOptions());

    // Four fields hold values that reading does not accept and fall back one by one, while the
    // valid amount survives. "small-sfx" is refused as modelId, yet the next case shows it is
    // accepted as sourceModelId.
    const auto read = readGenerationOptions (juce::JSON::parse (
        R"({"operation":"remix","sourceModelId":"big","modelId":"small-sfx","trackType":"voice","amount":0.7})"));
    GenerationOptions expected;
    expected.amount = 0.7;
    EXPECT_EQ (read, expected);

    const auto kept = readGenerationOptions (
        juce::JSON::parse (R"({"operation":"continue","sourceModelId":"small-sfx","trackType":"music"})"));
    EXPECT_EQ (kept.operation, "continue");
    EXPECT_EQ (kept.sourceModelId, "small-sfx");
    EXPECT_EQ (kept.trackType, "music");
}

// Integer options are taken only from JSON integers that fit their type; any other value keeps the
// default instead of reaching a conversion that is undefined or loses the value.
TEST (GenerationOptions, IntegersOutsideTheirTypesKeepTheDefaults)
{
    // One JSON value is given to three fields at once. The seed is 64 bits wide and the other two
    // are int, so a value can fit the first and not the rest.
    struct Case
    {
        const char* value;
        juce::int64 seed;
        int rootMidi;
        int beats;
    };
    const GenerationOptions defaults;
    // 4294967298 is 2^32 + 2: cut to 32 bits it would become 2, so the int fields keep their
    // defaults. 9223372036854775808 is one above the int64 maximum. 8.0 and -0.0 are whole but
    // parse as doubles and are refused, while -0 counts as the integer 0. The int minimum is
    // written as -2147483647 - 1 because 2147483648 does not fit an int.
    const Case cases[] = {
        { "7", 7, 7, 7 },
        { "-0", 0, 0, 0 },
        { "2147483647", 2147483647, 2147483647, 2147483647 },
        { "-2147483648", -2147483648LL, -2147483647 - 1, -2147483647 - 1 },
        { "4294967298", 4294967298LL, defaults.rootMidi, defaults.beats },
        { "-9223372036854775808", std::numeric_limits<juce::int64>::min(), defaults.rootMidi, defaults.beats },
        { "9223372036854775808", defaults.seed, defaults.rootMidi, defaults.beats },
        { "-1e19", defaults.seed, defaults.rootMidi, defaults.beats },
        { "1e300", defaults.seed, defaults.rootMidi, defaults.beats },
        { "1e400", defaults.seed, defaults.rootMidi, defaults.beats },
        { "2.5", defaults.seed, defaults.rootMidi, defaults.beats },
        { "8.0", defaults.seed, defaults.rootMidi, defaults.beats },
        { "-0.0", defaults.seed, defaults.rootMidi, defaults.beats },
        { "\"NaN\"", defaults.seed, defaults.rootMidi, defaults.beats },
        { "\"12\"", defaults.seed, defaults.rootMidi, defaults.beats },
        { "true", defaults.seed, defaults.rootMidi, defaults.beats },
        { "null", defaults.seed, defaults.rootMidi, defaults.beats },
    };
    for (const auto& c : cases)
    {
        // The value is inserted without quotes, so its own spelling decides its JSON type.
        const auto text = juce::String (R"({"seed":)") + c.value + R"(,"rootMidi":)" + c.value + R"(,"beats":)" + c.value + "}";
        juce::var value;
        juce::String error;
        ASSERT_TRUE (qvtest::succeeded (parseJsonText (text), value, error)) << text << ": " << error;
        const auto read = readGenerationOptions (value);
        EXPECT_EQ (read.seed, c.seed) << c.value;
        EXPECT_EQ (read.rootMidi, c.rootMidi) << c.value;
        EXPECT_EQ (read.beats, c.beats) << c.value;
    }
}

TEST (GenerationOptions, SoundClassesAndLoopRecipes)
{
    // Class names are matched by exact case, and the empty string is not one of them.
    ASSERT_EQ (soundClasses().size(), 24);
    EXPECT_FALSE (soundClasses().contains (""));
    EXPECT_TRUE (soundClasses().contains ("other"));
    EXPECT_FALSE (soundClasses().contains ("Kick"));

    // Either a loop class or the loop flag is enough; "pad" becomes a loop recipe by the flag
    // alone.
    GenerationOptions o;
    EXPECT_FALSE (isLoopRecipe (o));
    o.sampleClass = "loop_tonal";
    EXPECT_TRUE (isLoopRecipe (o));
    o.sampleClass = "loop_rhythmic";
    EXPECT_TRUE (isLoopRecipe (o));
    o.sampleClass = "pad";
    o.loop = true;
    EXPECT_TRUE (isLoopRecipe (o));
}

TEST (GenerationOptions, EffectiveModel)
{
    struct Case
    {
        const char* operation;
        const char* sourceModel;
        const char* model;
        const char* expected;
    };
    // For "text" the source model is ignored and modelId decides. For the audio operations a
    // source model that is set wins, so small-sfx gives an empty result even with modelId
    // small-music; modelId is used when the source model is empty. A model other than small-music
    // gives an empty result.
    const Case cases[] = {
        { "text", "small-music", "", "" },
        { "text", "", "small-music", "small-music" },
        { "inpaint", "small-music", "", "small-music" },
        { "variation", "small-sfx", "small-music", "" },
        { "continue", "", "small-music", "small-music" },
        { "text", "", "other", "" },
    };
    for (const auto& c : cases)
    {
        GenerationOptions o;
        o.operation = c.operation;
        o.sourceModelId = c.sourceModel;
        o.modelId = c.model;
        EXPECT_EQ (effectiveModelId (o), c.expected) << c.operation << " " << c.sourceModel << " " << c.model;
    }
}

TEST (GenerationOptions, SplitTags)
{
    // Tags are trimmed and empty ones dropped before the limit applies, so the gap after b does
    // not use up one of the four places.
    EXPECT_EQ (splitTags ("a, b,, c ,d,e,f", 4).joinIntoString ("|"), "a|b|c|d");
    EXPECT_EQ (splitTags (" , ,", 4).size(), 0);
    // A comma inside double quotes does not split, and the quotes stay in the tag.
    EXPECT_EQ (splitTags ("\"rock, roll\", jazz", 6).joinIntoString ("|"), "\"rock, roll\"|jazz");
    const auto longTag = juce::String::repeatedString ("x", 45);
    EXPECT_EQ (splitTags (longTag, 6)[0], juce::String::repeatedString ("x", 40));
}
