/*
 * Checks what is read about files, folders and links on a small tree, and the rules for comparing
 * paths. The fixture builds a folder with a file in it, a link to the folder and a link to the
 * file, so the tests can tell what stands at a path from what lies behind it. The path rule tests
 * work on the path texts alone and need nothing on disk.
 */
#include "platform/DriveType.h"
#include "platform/FolderIdentity.h"
#include "platform/PathAttributes.h"
#include "platform/PathRules.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <regex>
#include <unistd.h>

using namespace marrowick::platform;

namespace
{
class PathInspectionTest : public ::testing::Test
{
protected:
    // The members below are initialised before this body runs, in declared order: tempHolder makes
    // the folder, root resolves it and temp wraps root. Moving temp above root would break the
    // body.
    PathInspectionTest()
    {
        (temp / "real/inner").createDirectory();
        (temp / "real/inner/file").replaceWithText ("x");
        ::symlink ((temp / "real").getFullPathName().toRawUTF8(), (temp / "linkdir").getFullPathName().toRawUTF8());
        ::symlink ((temp / "real/inner/file").getFullPathName().toRawUTF8(),
                   (temp / "real/filelink").getFullPathName().toRawUTF8());
    }

    // The temporary folder itself may lie below a link (TMPDIR); the tests work on its real form.
    qvtest::TempDir tempHolder;
    // With an unresolved root, a linked TMPDIR would make passesThroughReparsePoint true even for
    // the plain cases.
    juce::File root = finalPath (tempHolder.file());
    struct Rooted
    {
        juce::File base;
        juce::File operator/ (const juce::String& relative) const { return base.getChildFile (relative); }
    } temp { root };
};

TEST_F (PathInspectionTest, AttributesDoNotFollowTheLastLink)
{
    const auto dir = readAttributes (temp / "real");
    EXPECT_TRUE (dir.readable && dir.isDirectory && ! dir.isReparsePoint);
    const auto file = readAttributes (temp / "real/inner/file");
    EXPECT_TRUE (file.isRegularFile);
    EXPECT_EQ (file.size, 1);
    // The link is described, not its target: it leads to a folder, yet isDirectory is false.
    const auto link = readAttributes (temp / "linkdir");
    EXPECT_TRUE (link.readable && link.isReparsePoint && ! link.isDirectory);
    EXPECT_FALSE (readAttributes (temp / "missing").readable);
    // Missing means nothing is there; it is not any failure to read.
    EXPECT_TRUE (readAttributes (temp / "missing").missing);
    // Nothing can lie below a regular file, so this too counts as missing and not as a failed
    // read.
    EXPECT_TRUE (readAttributes (temp / "real/inner/file/below").missing);
    EXPECT_FALSE (readAttributes (temp / "real").missing);
}

TEST_F (PathInspectionTest, LinksAnywhereOnThePathAreFound)
{
    struct Case
    {
        const char* path;
        bool redirected;
    };
    // A missing path counts as redirected, as does the empty one below: a false result is given
    // just for a path that exists and was found free of links.
    for (auto c : { Case { "real", false }, Case { "real/inner/file", false }, Case { "linkdir", true },
                    Case { "linkdir/inner/file", true }, Case { "real/filelink", true }, Case { "missing", true } })
        EXPECT_EQ (passesThroughReparsePoint (temp / c.path), c.redirected) << c.path;
    EXPECT_TRUE (passesThroughReparsePoint (juce::File()));
    EXPECT_FALSE (passesThroughReparsePoint (juce::File ("/")));
}

TEST_F (PathInspectionTest, FinalPathResolvesLinks)
{
    EXPECT_EQ (finalPath (temp / "linkdir/inner/file"), temp / "real/inner/file");
    EXPECT_EQ (finalPath (temp / "real/filelink"), temp / "real/inner/file");
    EXPECT_EQ (finalPath (temp / "missing"), juce::File());
}

TEST_F (PathInspectionTest, FolderIdentityNamesTheFolderNotThePath)
{
    const auto identity = directoryIdentity (temp / "real");
    // Eight hex digits, a colon and sixteen more make the 25 characters.
    EXPECT_TRUE (std::regex_match (identity.toStdString(), std::regex ("[0-9a-f]{8}:[0-9a-f]{16}"))) << identity;
    EXPECT_EQ (identity.length(), 25);
    EXPECT_EQ (directoryIdentity (temp / "real"), identity);

    // A folder moved away and replaced by a new one of the same name has another identity.
    ASSERT_TRUE ((temp / "real").moveFileTo (temp / "moved"));
    ASSERT_TRUE ((temp / "real").createDirectory());
    EXPECT_NE (directoryIdentity (temp / "real"), identity);
    EXPECT_EQ (directoryIdentity (temp / "moved"), identity);

    // A link, a file and a missing path all give the empty text, so two equal but empty identities
    // do not mean the same folder.
    EXPECT_EQ (directoryIdentity (temp / "linkdir"), "");
    EXPECT_EQ (directoryIdentity (temp / "moved/inner/file"), "");
    EXPECT_EQ (directoryIdentity (temp / "missing"), "");
}

TEST_F (PathInspectionTest, LocalFoldersAreFixedDrives)
{
    EXPECT_EQ (driveTypeOf (temp / "real"), DriveType::fixed);
    EXPECT_EQ (driveTypeOf (temp / "missing"), DriveType::unknown);
}

TEST (PathRulesTest, AbsoluteInsideAndLength)
{
    EXPECT_TRUE (isAbsolutePathText ("/a/b"));
    // Drive letters and server shares are not absolute here; the text has to start at the root.
    for (auto text : { "", "a/b", "C:\\x", "\\\\server\\share" })
        EXPECT_FALSE (isAbsolutePathText (text)) << text;

    EXPECT_TRUE (pathsEqual (juce::File ("/a/b"), juce::File ("/a/b")));
    EXPECT_FALSE (pathsEqual (juce::File ("/a/B"), juce::File ("/a/b")));

    EXPECT_TRUE (isPathInside (juce::File ("/a/b/c"), juce::File ("/a")));
    EXPECT_TRUE (isPathInside (juce::File ("/a/b"), juce::File ("/")));
    // Inside means strictly below, so a folder is not inside itself. "/ab" begins with the text
    // "/a" but is another folder, so whole names have to be compared.
    EXPECT_FALSE (isPathInside (juce::File ("/a"), juce::File ("/a")));
    EXPECT_FALSE (isPathInside (juce::File ("/ab/c"), juce::File ("/a")));

    // A length of 0 means that no limit applies, so even a path of 401 characters is accepted.
    EXPECT_EQ (refusedPathLength(), 0);
    EXPECT_FALSE (isPathTooLong (juce::File ("/" + juce::String::repeatedString ("x", 400))));
}
} // namespace
