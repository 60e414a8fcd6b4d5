/*
 * Checks the strict reader of the shared Library root in a small settings file. Each text of a
 * table is written to a temporary file and read back, and both the verdict and the root are
 * compared, since the reader can hand back a root it read before it refused the rest. The other
 * tests set it against the more lenient engine parser and try the size limit, a link, a missing
 * file and a folder.
 */
#include "engine/EngineConfig.h"
#include "repair/LibraryRootReader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
using marrowick::repair_tool::readLibraryRoot;

// Sections the reader has to accept beside the library section: an array, a number and a dotted
// section name all pass in the first two cases below.
const juce::String engineLines = "[engine]\nhost = \"127.0.0.1\"\nmodels = [\"small-sfx\", \"small-music\"]\n"
                                 "default_strength = 0.75\n[engine.adapters]\nfull-v1 = \"/e/assets/full.safetensors\"\n";

TEST (LibraryRootReader, AcceptsExactlyTheStrictForm)
{
    qvtest::TempDir temp;
    const auto file = temp / "config.local.toml";
    struct Case
    {
        const char* name;
        juce::String text;
        const char* root; // expected root (also on failure once it was read), or nullptr for none
        bool ok;
    };
    // The place of the offending line decides the expected root: after the root line it is still
    // /data/shared, before it there is none. The two multi-line string cases show both. A second
    // root line is refused and does not replace the first value.
    const Case cases[] = {
        { "root and engine sections", "[library]\nroot = \"/data/shared\"\n" + engineLines, "/data/shared", true },
        { "comments and blank lines anywhere", "# a\n\n  [library]  \n # b\n root = \"/data/shared\" \n\n" + engineLines + "# end\n",
          "/data/shared", true },
        { "escaped characters in JSON form", "[library]\nroot = \"/data/sh\\\\ared\"\n", "/data/sh\\ared", true },
        { "single quotes are no JSON", "[library]\nroot = '/data/shared'\n", nullptr, false },
        { "a second root line", "[library]\nroot = \"/data/shared\"\nroot = \"/data/other\"\n", "/data/shared", false },
        { "a repeated section header", "[library]\nroot = \"/data/shared\"\n[engine]\nhost = \"x\"\n[engine]\n", "/data/shared", false },
        { "a repeated library section", "[library]\nroot = \"/data/shared\"\n[library]\n", "/data/shared", false },
        { "a key before any section", "root = \"/data/shared\"\n[library]\n", nullptr, false },
        { "an unknown section", "[library]\nroot = \"/data/shared\"\n[tools]\n", "/data/shared", false },
        { "a multi-line string", "[library]\nroot = \"/data/shared\"\n[engine]\nhost = \"\"\"x\"\"\"\n", "/data/shared", false },
        { "single-quoted multi-line string", "[engine]\nhost = '''x'''\n[library]\nroot = \"/data/shared\"\n", nullptr, false },
        { "another key in the library section", "[library]\nroot = \"/data/shared\"\nname = \"x\"\n", "/data/shared", false },
        { "a relative root", "[library]\nroot = \"data/shared\"\n", nullptr, false },
        { "a root that is no string", "[library]\nroot = 5\n", nullptr, false },
        { "two values on one line", "[library]\nroot = \"/a\", \"/b\"\n", nullptr, false },
        { "an empty value", "[library]\nroot =\n", nullptr, false },
        { "no equals sign", "[library]\nroot\n", nullptr, false },
        { "an empty key", "[library]\n= \"/a\"\n", nullptr, false },
        { "no library section", engineLines, nullptr, false },
        { "an empty file", "", nullptr, false },
    };
    for (const auto& c : cases)
    {
        // Written without a byte order mark and with plain line feeds, so the reader meets the
        // text as the table gives it. Each round replaces the whole file.
        ASSERT_TRUE (file.replaceWithText (c.text, false, false, "\n"));
        const auto reading = readLibraryRoot (file);
        EXPECT_EQ (reading.wasOk(), c.ok) << c.name << ": " << reading.result.getErrorMessage();
        EXPECT_EQ (reading.root.getFullPathName(), c.root == nullptr ? juce::String() : juce::String (c.root)) << c.name;
    }
}

TEST (LibraryRootReader, AppliesItsOwnRuleWhereTheEngineReaderIsLenient)
{
    // The engine's own reader accepts a section header that appears twice; this reader does not.
    const juce::String text = "[library]\nroot = \"/data/shared\"\n[engine]\nhost = \"127.0.0.1\"\n[engine]\ndevice = \"cpu\"\n";
    marrowick::EngineConfigTable table;
    // The engine parser has to take the text first; otherwise the refusal below could come from
    // something other than the repeated header.
    EXPECT_TRUE (marrowick::parseEngineConfigText (text, table));
    qvtest::TempDir temp;
    ASSERT_TRUE ((temp / "c.toml").replaceWithText (text, false, false, "\n"));
    EXPECT_FALSE (readLibraryRoot (temp / "c.toml").wasOk());
}

TEST (LibraryRootReader, RefusesFilesItMustNotTrust)
{
    qvtest::TempDir temp;
    const auto file = temp / "config.local.toml";
    const juce::String good = "[library]\nroot = \"/data/shared\"\n";
    // The good text has 32 characters, so the #, 16350 fillers and the line feed bring the file to
    // exactly 16384 bytes, which is still read. One filler more, below, gives 16385 and a refusal.
    ASSERT_TRUE (file.replaceWithText (good + "#" + juce::String::repeatedString ("x", 16384 - good.length() - 2) + "\n", false, false, "\n"));
    ASSERT_EQ (file.getSize(), 16384);
    EXPECT_TRUE (readLibraryRoot (file).wasOk());
    ASSERT_TRUE (file.replaceWithText (good + "#" + juce::String::repeatedString ("x", 16384 - good.length() - 1) + "\n", false, false, "\n"));
    ASSERT_EQ (file.getSize(), 16385);
    EXPECT_FALSE (readLibraryRoot (file).wasOk());

    ASSERT_TRUE ((temp / "real.toml").replaceWithText (good, false, false, "\n"));
    // The link points at a file with acceptable text, so the refusal can only come from the link
    // itself.
    ASSERT_TRUE ((temp / "real.toml").createSymbolicLink (temp / "link.toml", true));
    EXPECT_FALSE (readLibraryRoot (temp / "link.toml").wasOk());
    EXPECT_FALSE (readLibraryRoot (temp / "missing.toml").wasOk());
    EXPECT_FALSE (readLibraryRoot (temp.file()).wasOk());
}
} // namespace
