/*
 * Tests the rules that decide whether a folder may be used: it has to lie on a local drive, be
 * reached without links, keep its identity and accept files. The fixture builds a small real tree
 * with a link into it. Network drives and failed writes are simulated through process-wide
 * settings, which have to be cleared after use.
 */
#include "platform/DriveType.h"
#include "platform/FileFaults.h"
#include "platform/FolderIdentity.h"
#include "platform/FolderRules.h"
#include "support/FileFaultTest.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
using namespace marrowick::platform;

constexpr std::uint32_t nfsType = 0x6969u;

class FolderRules : public qvtest::FileFaultTest
{
protected:
    // Has to stay ahead of real and inner, whose initialisers use it: members are initialised in
    // the order of their declaration.
    qvtest::TempDir temp;
    juce::File real = temp / "real";
    juce::File inner = temp / "real/a/b";

    void SetUp() override
    {
        ASSERT_TRUE (inner.createDirectory());
        ASSERT_TRUE ((temp / "real/a/file").replaceWithText ("x"));
        // A link in the middle of a chain, to a folder and to the chain's own folder.
        ASSERT_TRUE (real.getChildFile ("a").createSymbolicLink (temp / "link", true));
    }

    void TearDown() override
    {
        // Runs even when a test stopped at an ASSERT before its own clearing, so a simulated type
        // does not reach the next test. The base class has its own cleanup, which this override
        // has to call.
        clearSimulatedFileSystemTypes();
        FileFaultTest::TearDown();
    }

    // Two counts, because the probe's files start with a dot and are hidden: the first counts what
    // is visible, the second finds the hidden files by their prefix. One forgotten probe file
    // gives 0 + 1 = 1.
    int leftovers (const juce::File& folder) const
    {
        return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*")
               + folder.findChildFiles (juce::File::findFiles, false, ".quorvane-write-*").size();
    }
};

TEST_F (FolderRules, PathTablesForLocalPlainAndResolvedFolders)
{
    struct Case
    {
        const char* name;
        juce::File path;
        bool local, plain, resolves;
    };
    // The three answers are separate. A missing folder, a file and a link are on a local drive yet
    // are no plain folder chain, and here only a plain chain resolves.
    const Case cases[] = {
        { "the root", juce::File ("/"), true, true, true },
        { "a plain folder", inner, true, true, true },
        { "a missing folder below a plain one", inner.getChildFile ("missing"), true, false, false },
        { "a file", temp / "real/a/file", true, false, false },
        { "a link in the middle", temp / "link/b", true, false, false },
        { "the link itself", temp / "link", true, false, false },
        { "an empty path", juce::File(), false, false, false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (isLocalDrivePath (c.path), c.local) << c.name;
        EXPECT_EQ (isPlainFolderChain (c.path), c.plain) << c.name;
        const auto resolved = resolveFolder (c.path, false);
        EXPECT_EQ (resolved.wasOk(), c.resolves) << c.name;
        // Mount points are plain folders here: allowing them changes nothing, a link stays refused.
        EXPECT_EQ (resolveFolder (c.path, true).wasOk(), c.resolves) << c.name;
        if (c.resolves)
            EXPECT_EQ (resolved.path, c.path) << c.name;
        else
            EXPECT_TRUE (resolved.result.getErrorMessage().isNotEmpty()) << c.name;
    }
}

TEST_F (FolderRules, NetworkFileSystemIsNoLocalDrive)
{
    simulateFileSystemType (temp / "real/a", nfsType);
    EXPECT_TRUE (isLocalDrivePath (real));
    // The type set on real/a holds for what lies below it, even for folders that do not exist yet,
    // while its parent real stays local.
    for (const auto& path : { temp / "real/a", inner, inner.getChildFile ("missing/deeper") })
    {
        EXPECT_FALSE (isLocalDrivePath (path)) << path.getFullPathName();
        EXPECT_FALSE (isPlainFolderChain (path)) << path.getFullPathName();
        EXPECT_FALSE (identifyFolder (path, true).wasOk()) << path.getFullPathName();
        EXPECT_TRUE (probeWritable (path).failed()) << path.getFullPathName();
        EXPECT_TRUE (ensureFolder (path).failed()) << path.getFullPathName();
    }
    // ensureFolder refused before it created the first missing folder, so no part of the chain was
    // left.
    EXPECT_FALSE (inner.getChildFile ("missing").exists());
    // Without this the network type would still apply to real/a, and inner would be refused
    // whatever type real gets.
    clearSimulatedFileSystemTypes();
    simulateFileSystemType (temp / "real", 0xEF53u); // ext4: local
    EXPECT_TRUE (isPlainFolderChain (inner));
}

TEST_F (FolderRules, IdentityFollowsTheFolderNotItsName)
{
    const auto first = identifyFolder (inner, false);
    ASSERT_TRUE (first.wasOk()) << first.result.getErrorMessage();
    EXPECT_EQ (first.path, inner);
    // Rules out an identity that was left at its default, which would make the equality after the
    // move below meaningless.
    EXPECT_NE (first.identity, FolderIdentity());
    // The same three values as the identity text the connection file records.
    const auto text = directoryIdentity (inner);
    // toHexString drops leading zeros, so each part is padded to eight digits. Volume 0x2a, high 0
    // and low 0x1f3 give "0000002a:00000000000001f3".
    EXPECT_EQ (text, juce::String::toHexString ((int) first.identity.volume).paddedLeft ('0', 8) + ":"
                         + juce::String::toHexString ((int) first.identity.indexHigh).paddedLeft ('0', 8)
                         + juce::String::toHexString ((int) first.identity.indexLow).paddedLeft ('0', 8));

    ASSERT_TRUE (inner.moveFileTo (real.getChildFile ("moved")));
    const auto moved = identifyFolder (real.getChildFile ("moved"), false);
    ASSERT_TRUE (moved.wasOk());
    EXPECT_EQ (moved.identity, first.identity);
    // The moved folder still exists and holds its identity, so the new folder at the old path must
    // get a different one.
    ASSERT_TRUE (inner.createDirectory());
    EXPECT_NE (identifyFolder (inner, false).identity, first.identity);
    EXPECT_FALSE (identifyFolder (temp / "link/b", true).wasOk());
    EXPECT_FALSE (identifyFolder (temp / "missing", false).wasOk());
}

TEST_F (FolderRules, EnsureFolderCreatesTheMissingChainBelowAPlainParent)
{
    const auto deep = inner.getChildFile ("x/y/z");
    EXPECT_TRUE (ensureFolder (deep).wasOk());
    EXPECT_TRUE (deep.isDirectory());
    EXPECT_TRUE (ensureFolder (deep).wasOk()); // an existing folder is fine
    // Refused although link/b is an existing folder when the link is followed. The next line looks
    // at the link's target, where the new folder would have appeared.
    EXPECT_TRUE (ensureFolder (temp / "link/b/new").failed());
    EXPECT_FALSE ((temp / "real/a/b/new").exists());
    EXPECT_TRUE (ensureFolder (temp / "real/a/file/new").failed());

    // A creation that fails keeps what was made before it.
    injectFileFault (FileStep::createFolder, FileFault::diskFull, 1);
    EXPECT_TRUE (ensureFolder (inner.getChildFile ("p/q")).failed());
    EXPECT_TRUE (inner.getChildFile ("p").isDirectory());
    EXPECT_FALSE (inner.getChildFile ("p/q").exists());
}

TEST_F (FolderRules, ProbeLeavesNothingBehindAndFailsOnAnUnwritableFolder)
{
    EXPECT_TRUE (probeWritable (inner).wasOk());
    EXPECT_EQ (leftovers (inner), 0);

    injectFileFault (FileStep::probe, FileFault::accessDenied);
    EXPECT_TRUE (probeWritable (inner).failed());
    // A failed probe has to clean up just as a successful one does.
    EXPECT_EQ (leftovers (inner), 0);
    EXPECT_TRUE (probeWritable (inner).wasOk()) << "the fault was used once";
    EXPECT_TRUE (probeWritable (temp / "link/b").failed());
    EXPECT_TRUE (probeWritable (temp / "real/a/file").failed());
    EXPECT_TRUE (probeWritable (temp / "missing").failed());
}

TEST_F (FolderRules, OverlapTable)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool overlap;
    };
    // "/data/ws" is a text prefix of "/data/wsx" but not its parent, so names have to be compared
    // whole. The root is the special case, as its path already ends in the separator.
    const Case cases[] = {
        { "/data/ws", "/data/ws", true },
        { "/data/ws", "/data/ws/Library", true },
        { "/data/ws/Library/deep", "/data/ws", true },
        { "/data/ws", "/data/wsx", false },
        { "/data/ws", "/data/w", false },
        { "/data/ws", "/other/ws", false },
        { "/data/WS", "/data/ws", false }, // paths compare exactly here
        { "/", "/data", true },
    };
    // Both orders are tested, because overlap must not depend on which folder is named first.
    for (const auto& c : cases)
    {
        EXPECT_EQ (foldersOverlap (juce::File (c.a), juce::File (c.b)), c.overlap) << c.a << " / " << c.b;
        EXPECT_EQ (foldersOverlap (juce::File (c.b), juce::File (c.a)), c.overlap) << c.b << " / " << c.a;
    }
}
} // namespace
