/*
 * Exercises the reader of the engine's settings file, which accepts a narrow form of TOML and
 * gives back the shared library folder and a text whose installation paths fit the folder the
 * engine is now in. The fixture writes a text to app/config.local.toml and reads it through
 * readEngineConfig. Refusal cases are mostly made by changing one thing in a valid text, so a
 * wrong answer points at that change. Some accepted results are also parsed with Python's tomllib,
 * which judges them independently of the reader.
 */
#include "engine/EngineConfig.h"

#include "EngineTestSupport.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
// temp has to be declared before engine and library, because members are initialised in
// declaration order and both paths are built from it. The library lies beside the engine folder,
// so moving the engine leaves it in place.
struct ConfigFixture
{
    qvtest::TempDir temp;
    juce::File engine = temp / "OrvexEngine";
    juce::File library = temp / "SharedLibrary";

    ConfigFixture()
    {
        engine.getChildFile ("app").createDirectory();
        library.createDirectory();
    }

    // The result carries its own quotes and can stand directly after an equals sign. Being static,
    // it also serves the case tables in the tests.
    static juce::String q (const juce::File& f) { return quoteTomlString (f.getFullPathName()); }

    // A valid configuration whose installation paths name `folder` (the installation may have moved since).
    juce::String validText (const juce::File& folder) const
    {
        const auto assets = folder.getChildFile ("assets");
        // [engine.adapters] comes last, so a line appended to this text lands in that table. A
        // test that wants another engine key reopens [engine] or inserts the key before the
        // adapters header.
        return "# engine settings\n[library]\nroot = " + q (library) + "\n\n[engine]\nhost = \"127.0.0.1\"\ndevice = \"cpu\"\n"
               "hf_home = " + q (temp / "hf") + "\npemmick_python = " + q (folder.getChildFile ("qc/python.exe"))
               + "\ndefault_adapter = \"full-v1\"\ndefault_strength = 0.75\nmodels = [\"small-sfx\", \"small-music\"]\n"
                 "asset_root = " + q (assets) + "\n[engine.adapters]\nreviewed-v1 = "
               + q (assets.getChildFile ("adapters/reviewed-v1.safetensors")) + "\nfull-v1 = "
               + q (assets.getChildFile ("adapters/full-v1.safetensors")) + "\n";
    }

    juce::String validText() const { return validText (engine); }

    void write (const juce::String& text) const
    {
        // The nullptr keeps line ends exactly as given; otherwise the CR and CRLF cases and the
        // byte-exact size cases would not reach the disk as written.
        ASSERT_TRUE (engine.getChildFile ("app/config.local.toml").replaceWithText (text, false, false, nullptr));
    }

    bool read (juce::String& relocated, juce::File* shared = nullptr) const { return readEngineConfig (engine, relocated, shared); }
};

// Swaps each line that begins with the prefix for the given one. The prefix "root" hits just the
// library's root, because asset_root starts differently. A prefix that matches nothing leaves the
// lines as they were, and the case would then test valid settings.
juce::String replaceLine (const juce::String& text, const juce::String& startsWith, const juce::String& line)
{
    juce::StringArray lines;
    lines.addLines (text);
    for (auto& l : lines)
        if (l.startsWith (startsWith))
            l = line;
    return lines.joinIntoString ("\n") + "\n";
}

} // namespace

TEST (EngineConfig, ValidConfigurationGivesSharedLibraryAndRelocatedText)
{
    ConfigFixture f;
    f.write (f.validText());
    juce::String relocated;
    juce::File shared;
    ASSERT_TRUE (f.read (relocated, &shared));
    EXPECT_EQ (shared, f.library);
    // The input opens with a comment line, so a result that starts at [library] shows the text is
    // rebuilt rather than copied whole.
    EXPECT_TRUE (relocated.startsWith ("[library]\nroot = "));
    EXPECT_TRUE (relocated.endsWith ("full-v1.safetensors\"\n"));
    EXPECT_FALSE (relocated.contains ("\r"));
}

TEST (EngineConfig, AcceptedAndRefusedTexts)
{
    ConfigFixture f;
    const auto valid = f.validText();
    struct Case
    {
        const char* name;
        juce::String text;
        bool accepted;
    };
    const Case cases[] = {
        { "crlf line ends", valid.replace ("\n", "\r\n"), true },
        { "cr line ends", valid.replace ("\n", "\r"), true },
        { "strength 0", replaceLine (valid, "default_strength", "default_strength = 0"), true },
        { "strength 1", replaceLine (valid, "default_strength", "default_strength = 1"), true },
        { "strength exponent", replaceLine (valid, "default_strength", "default_strength = 5e-1"), true },
        { "strength minus zero", replaceLine (valid, "default_strength", "default_strength = -0"), true },
        { "strength signed exponent", replaceLine (valid, "default_strength", "default_strength = 1E+0"), true },
        { "device escaped", replaceLine (valid, "device", "device = \"\\u0063pu\""), true },
        { "strength 1.5", replaceLine (valid, "default_strength", "default_strength = 1.5"), false },
        { "strength negative", replaceLine (valid, "default_strength", "default_strength = -0.1"), false },
        { "strength two values", replaceLine (valid, "default_strength", "default_strength = 0.1, 0.2"), false },
        { "strength string", replaceLine (valid, "default_strength", "default_strength = \"0.5\""), false },
        { "device auto", replaceLine (valid, "device", "device = \"auto\""), true },
        { "device cuda", replaceLine (valid, "device", "device = \"cuda\""), true },
        { "device other", replaceLine (valid, "device", "device = \"gpu\""), false },
        { "inline comment", replaceLine (valid, "device", "device = \"cpu\" # fast"), false },
        { "single quotes", replaceLine (valid, "host", "host = '127.0.0.1'"), false },
        { "host other", replaceLine (valid, "host", "host = \"0.0.0.0\""), false },
        { "adapter other", replaceLine (valid, "default_adapter", "default_adapter = \"reviewed-v1\""), false },
        { "models swapped", replaceLine (valid, "models", "models = [\"small-music\", \"small-sfx\"]"), false },
        { "models three", replaceLine (valid, "models", "models = [\"small-sfx\", \"small-music\", \"big\"]"), false },
        { "models trailing comma", replaceLine (valid, "models", "models = [\"small-sfx\", \"small-music\",]"), false },
        { "section capital", valid.replace ("[engine]", "[Engine]"), false },
        { "section unknown", valid + "[extra]\n", false },
        { "section spaced", valid.replace ("[engine]", "[ engine ]"), false },
        { "key before section", "device = \"cpu\"\n" + valid, false },
        { "line without key", valid + "[engine]\n= \"x\"\n", false },
        { "line without equals", valid + "[engine]\nlonely\n", false },
        { "repeated key", valid + "[engine]\ndevice = \"cpu\"\n", false },
        { "unknown key", valid + "[engine]\ncolour = \"red\"\n", false },
        { "missing required key", replaceLine (valid, "hf_home", "# no hf_home"), false },
        { "relative asset root", replaceLine (valid, "asset_root", "asset_root = \"assets\""), false },
        { "asset root named otherwise", replaceLine (valid, "asset_root", "asset_root = " + ConfigFixture::q (f.engine.getChildFile ("models"))), false },
        { "pemmick elsewhere", replaceLine (valid, "pemmick_python", "pemmick_python = " + ConfigFixture::q (f.engine.getChildFile ("runtime/python.exe"))), false },
        { "library missing", replaceLine (valid, "root", "root = " + ConfigFixture::q (f.temp / "gone")), false },
        { "library relative", replaceLine (valid, "root", "root = \"SharedLibrary\""), false },
        { "hf home relative", replaceLine (valid, "hf_home", "hf_home = \"hf\""), false },
        { "control character line", valid + juce::String::charToString (0x01), false },
    };
    const auto tomlFile = f.temp / "config.toml";
    for (const auto& c : cases)
    {
        f.write (c.text);
        juce::String relocated;
        EXPECT_EQ (f.read (relocated), c.accepted) << c.name;
        // Refused cases end here. The isEmpty check also passes over an expected acceptance that
        // failed and gave no text, which the EXPECT above has already reported.
        if (! c.accepted || relocated.isEmpty())
            continue;
        // The raw values copied into the relocated text must stay valid TOML.
        ASSERT_TRUE (tomlFile.replaceWithText (relocated, false, false, nullptr));
        const auto toml = qvtest::parseWithTomllib (tomlFile);
        EXPECT_TRUE (toml.isObject()) << c.name << "\n" << relocated;
        const auto strength = (double) toml["engine"]["default_strength"];
        EXPECT_TRUE (strength >= 0.0 && strength <= 1.0) << c.name;
    }
}

// The limit is inclusive: 10000 passes and 10001 is refused. TOML forbids leading zeros, so 0042
// has to be written as 42 rather than copied. Signs, fractions and an empty value are refused, as
// is a run of nines too long for a 64-bit integer.
TEST (EngineConfig, CountsAreCheckedAndWrittenAsPlainIntegers)
{
    ConfigFixture f;
    struct Case
    {
        const char* raw;
        bool accepted;
        const char* written;
    };
    const Case cases[] = {
        { "10000", true, "10000" }, { "0", true, "0" },    { "0042", true, "42" },    { "10001", false, "" },
        { "", false, "" },          { "+5", false, "" },   { "-5", false, "" },       { "4.0", false, "" },
        { "99999999999999999999999", false, "" },
    };
    for (const auto& c : cases)
    {
        // The keys go in before the adapters header, which makes them part of [engine]; put after
        // it, they would count as adapters.
        f.write (f.validText().replace ("[engine.adapters]", juce::String ("queue_max = ") + c.raw + "\npitch_retries = 3\n[engine.adapters]"));
        juce::String relocated;
        ASSERT_EQ (f.read (relocated), c.accepted) << c.raw;
        if (c.accepted)
        {
            EXPECT_TRUE (relocated.contains (juce::String ("\nqueue_max = ") + c.written + "\npitch_retries = 3\n[engine.adapters]\n")) << relocated;
        }
    }
}

TEST (EngineConfig, SizeLimitsAndLinkedFileAreRefused)
{
    ConfigFixture f;
    juce::String relocated;
    f.write ({});
    EXPECT_FALSE (f.read (relocated));

    const auto valid = f.validText();
    // The valid text ends with a line break, so the padding forms one comment line and changes
    // nothing but the size. Counting UTF-8 bytes brings the file to exactly 16384, the largest
    // size accepted; the next write is one byte longer and is refused.
    f.write (valid + juce::String::repeatedString ("#", 16384 - (int) valid.getNumBytesAsUTF8()));
    EXPECT_TRUE (f.read (relocated));
    f.write (valid + juce::String::repeatedString ("#", 16385 - (int) valid.getNumBytesAsUTF8()));
    EXPECT_FALSE (f.read (relocated));

    // The same valid text reached through a link from inside the installation.
    const auto outside = f.temp / "outside.toml";
    ASSERT_TRUE (outside.replaceWithText (valid, false, false, nullptr));
    const auto config = f.engine.getChildFile ("app/config.local.toml");
    config.deleteFile();
    ASSERT_TRUE (outside.createSymbolicLink (config, true));
    EXPECT_FALSE (f.read (relocated));
}

TEST (EngineConfig, MovedInstallationIsRelocatedAndParsesAsToml)
{
    ConfigFixture f;
    // The file still names the folder the installation was made in; it now lies elsewhere, under a
    // name that needs escaping in TOML.
    const auto oldFolder = f.temp / "Old Place";
    const auto moved = f.temp / "moved \"quoted\" \\ back\tslash";
    ASSERT_TRUE (f.engine.moveFileTo (moved));
    // write and read both work from engine, so it must name the new place before either runs. The
    // app folder went along with the move.
    f.engine = moved;
    f.write (f.validText (oldFolder).replace ("[engine.adapters]", "queue_max = 7\n[engine.adapters]"));

    juce::String relocated;
    ASSERT_TRUE (f.read (relocated));
    const auto file = f.temp / "config.toml";
    ASSERT_TRUE (file.replaceWithText (relocated.replace ("\n", "\r\n"), false, false, nullptr));
    const auto toml = qvtest::parseWithTomllib (file);
    ASSERT_TRUE (toml.isObject()) << relocated;

    // Installation paths are expected under the moved folder, though the file named the old one.
    // The library and hf_home lie outside the installation and keep the paths they had.
    const auto assets = moved.getChildFile ("assets").getFullPathName();
    const auto& engine = toml["engine"];
    EXPECT_EQ (toml["library"]["root"].toString(), f.library.getFullPathName());
    EXPECT_EQ (engine["host"].toString(), "127.0.0.1");
    EXPECT_EQ (engine["device"].toString(), "cpu");
    EXPECT_EQ (engine["hf_home"].toString(), (f.temp / "hf").getFullPathName());
    EXPECT_EQ (engine["pemmick_python"].toString(), moved.getChildFile ("qc/python.exe").getFullPathName());
    EXPECT_EQ (engine["default_adapter"].toString(), "full-v1");
    EXPECT_DOUBLE_EQ ((double) engine["default_strength"], 0.75);
    EXPECT_EQ (engine["models"].size(), 2);
    EXPECT_EQ (engine["asset_root"].toString(), assets);
    EXPECT_EQ ((int) engine["queue_max"], 7);
    EXPECT_EQ (engine["adapters"]["reviewed-v1"].toString(), assets + "/adapters/reviewed-v1.safetensors");
    EXPECT_EQ (engine["adapters"]["full-v1"].toString(), assets + "/adapters/full-v1.safetensors");
}

TEST (EngineConfig, QuotedStringsAreValidTomlForEveryCharacter)
{
    qvtest::TempDir temp;
    // The literal is split after the hex escapes because e and f are hex digits themselves and
    // would otherwise be read into the escape. It brings together a quote, a backslash, a tab and
    // two control characters.
    juce::String awkward ("a\"b\\c\td\x01" "e\x7f" "f");
    // Multi-byte characters go through CharPointer_UTF8, since a juce::String made from a plain
    // char pointer expects ASCII.
    awkward << juce::String (juce::CharPointer_UTF8 ("\xc3\xa9\xe2\x82\xac"));
    const auto file = temp / "strings.toml";
    ASSERT_TRUE (file.replaceWithText ("value = " + quoteTomlString (awkward) + "\n", false, false, nullptr));
    const auto toml = qvtest::parseWithTomllib (file);
    ASSERT_TRUE (toml.isObject());
    EXPECT_EQ (toml["value"].toString(), awkward);
}

TEST (EngineConfig, ConfigValueReadsOnlyCompleteJsonStrings)
{
    // The table holds raw value text, quotes included. For a, the JSON escape \t becomes a real
    // tab. Single quotes, a trailing comment and a bare number do not form one complete JSON
    // string and give an empty result, the same answer as for a missing key, so a caller cannot
    // tell the two apart.
    const EngineConfigTable table { { "a", "\"x\\ty\"" }, { "b", "'x'" }, { "c", "\"x\" # c" }, { "d", "42" }, { "e", "\"\\u0041\"" } };
    EXPECT_EQ (configValue (table, "a"), "x\ty");
    EXPECT_EQ (configValue (table, "b"), "");
    EXPECT_EQ (configValue (table, "c"), "");
    EXPECT_EQ (configValue (table, "d"), "");
    EXPECT_EQ (configValue (table, "e"), "A");
    EXPECT_EQ (configValue (table, "missing"), "");
}
