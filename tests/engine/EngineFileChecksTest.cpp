/*
 * Checks the file-system rules applied to an engine installation: which folders and files count as
 * real, which relative names are allowed, how a tree is listed and how a file is hashed. The tests
 * that touch the disk build small trees in a temporary folder and add links, missing names and
 * FIFOs to them. The listing and the hash also take a callback that is asked during the work and
 * stops it by returning true.
 */
#include "engine/EngineFileChecks.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>

#include <atomic>
#include <sys/stat.h>

using namespace marrowick;

namespace
{
// Makes the parent folders first, so a nested path needs one call, and returns the file so the
// call can stand inside an expectation. Line ends are left alone, so the file holds exactly the
// bytes of the text.
juce::File makeFile (const juce::File& f, const juce::String& text = "x")
{
    f.getParentDirectory().createDirectory();
    f.replaceWithText (text, false, false, nullptr);
    return f;
}
} // namespace

// The answer is two levels above the launcher, and both names must match in case. The test creates
// none of these paths, so the names alone decide; a mismatch gives an empty File.
TEST (EngineFileChecks, EngineFolderFromLauncher)
{
    EXPECT_EQ (engineFolderFromLauncher (juce::File ("/opt/orvex/launcher/launcher.exe")), juce::File ("/opt/orvex"));
    EXPECT_EQ (engineFolderFromLauncher (juce::File ("/opt/orvex/Launcher/launcher.exe")), juce::File());
    EXPECT_EQ (engineFolderFromLauncher (juce::File ("/opt/orvex/launcher/Launcher.exe")), juce::File());
    EXPECT_EQ (engineFolderFromLauncher (juce::File ("/opt/orvex/launcher/start.exe")), juce::File());
    EXPECT_EQ (engineFolderFromLauncher (juce::File()), juce::File());
}

TEST (EngineFileChecks, RealDirectoryRefusesLinksAnywhereOnThePath)
{
    qvtest::TempDir temp;
    const auto real = temp / "real/inner";
    real.createDirectory();
    const auto link = temp / "link";
    ASSERT_TRUE ((temp / "real").createSymbolicLink (link, true));

    EXPECT_TRUE (isRealDirectory (real));
    EXPECT_TRUE (isRealDirectory (juce::File ("/")));
    EXPECT_FALSE (isRealDirectory (link));                        // the link itself
    EXPECT_FALSE (isRealDirectory (link.getChildFile ("inner"))); // through a link in the middle
    EXPECT_FALSE (isRealDirectory (temp / "missing"));
    EXPECT_FALSE (isRealDirectory (makeFile (temp / "file")));
    EXPECT_FALSE (isRealDirectory (juce::File()));
}

TEST (EngineFileChecks, InsideFolderByPathAndWithoutLinks)
{
    qvtest::TempDir temp;
    const auto root = temp / "E";
    const auto file = makeFile (root.getChildFile ("a/b/file.txt"));
    const auto outside = makeFile (temp / "outside.txt");
    EXPECT_TRUE (isInsideFolder (file, root));
    EXPECT_FALSE (isInsideFolder (outside, root));
    EXPECT_FALSE (isInsideFolder (root.getChildFile ("a/b/missing"), root));
    EXPECT_FALSE (isInsideFolder (root.getChildFile ("a"), root)); // a folder is not a file

    // A link to a file inside the tree, and a folder link below the root that points back into it.
    const auto fileLink = root.getChildFile ("a/link.txt");
    ASSERT_TRUE (file.createSymbolicLink (fileLink, true));
    EXPECT_FALSE (isInsideFolder (fileLink, root));
    const auto folderLink = root.getChildFile ("c");
    ASSERT_TRUE (root.getChildFile ("a").createSymbolicLink (folderLink, true));
    EXPECT_FALSE (isInsideFolder (folderLink.getChildFile ("b/file.txt"), root));
    // A path that climbs out of the folder by name.
    EXPECT_FALSE (isInsideFolder (juce::File (root.getFullPathName() + "/a/../../outside.txt"), root));

    const auto fifo = root.getChildFile ("fifo");
    // A FIFO exists and is no link, yet it is not a regular file either.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FALSE (isInsideFolder (fifo, root));
}

TEST (EngineFileChecks, ReparsePointOrMissing)
{
    qvtest::TempDir temp;
    const auto file = makeFile (temp / "f");
    const auto link = temp / "l";
    ASSERT_TRUE (file.createSymbolicLink (link, true));
    EXPECT_FALSE (isReparsePointOrMissing (file));
    EXPECT_TRUE (isReparsePointOrMissing (link));
    // A missing path gives the same answer as a link, so true does not mean that something is
    // there.
    EXPECT_TRUE (isReparsePointOrMissing (temp / "missing"));
}

// Dots are refused as a whole path part, "." or "..", which is why x..y and .z pass. Leading,
// trailing and doubled slashes are refused because they leave an empty part.
TEST (EngineFileChecks, SafeRelativePath)
{
    for (const char* ok : { "a", "a/b", "adapters/full-v1.safetensors", "x..y/.z" })
        EXPECT_TRUE (isSafeRelativePath (ok)) << ok;
    for (const char* bad : { "", "/a", "a/", "a//b", "../a", "a/../b", "./a", "a/.", "a\\b", "c:x", "a\tb", "a\rb", "a\nb" })
        EXPECT_FALSE (isSafeRelativePath (bad)) << bad;
}

TEST (EngineFileChecks, ListRegularFilesCollectsAndRefuses)
{
    qvtest::TempDir temp;
    const auto base = temp / "E";
    makeFile (base.getChildFile ("runtime/a.txt"));
    makeFile (base.getChildFile ("runtime/lib/deep/b.txt"));
    makeFile (base.getChildFile ("runtime/.hidden"));
    base.getChildFile ("runtime/empty").createDirectory();

    juce::Array<juce::File> list;
    list.add (juce::File ("/kept/first"));
    ASSERT_TRUE (listRegularFiles (base, base.getChildFile ("runtime"), list, {}));
    // One entry was there before and the tree holds three files, the hidden one included; the
    // empty folder adds nothing.
    EXPECT_EQ (list.size(), 4); // appended, never cleared
    EXPECT_EQ (list[0], juce::File ("/kept/first"));
    EXPECT_TRUE (list.contains (base.getChildFile ("runtime/.hidden")));

    EXPECT_FALSE (listRegularFiles (base, base.getChildFile ("missing"), list, {}));
    EXPECT_FALSE (listRegularFiles (base, base.getChildFile ("runtime/a.txt"), list, {}));

    std::atomic<int> calls { 0 };
    // The callback answers false once and true from the second call on, so the listing is
    // cancelled after its first check and must report failure.
    EXPECT_FALSE (listRegularFiles (base, base.getChildFile ("runtime"), list, [&] { return ++calls > 1; }));

    // A link anywhere in the tree fails the listing, even one pointing back into it.
    const auto link = base.getChildFile ("runtime/lib/back");
    ASSERT_TRUE (base.getChildFile ("runtime/empty").createSymbolicLink (link, true));
    EXPECT_FALSE (listRegularFiles (base, base.getChildFile ("runtime"), list, {}));
    link.deleteFile();
    // With the link gone the same call succeeds, so the link alone caused the refusal.
    ASSERT_TRUE (listRegularFiles (base, base.getChildFile ("runtime"), list, {}));

    // The folder to list reached through a link at its root.
    const auto rootLink = base.getChildFile ("linked");
    ASSERT_TRUE (base.getChildFile ("runtime").createSymbolicLink (rootLink, true));
    EXPECT_FALSE (listRegularFiles (base, rootLink, list, {}));

    const auto fifo = base.getChildFile ("runtime/lib/fifo");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FALSE (listRegularFiles (base, base.getChildFile ("runtime"), list, {}));
}

TEST (EngineFileChecks, FileSha256)
{
    qvtest::TempDir temp;
    // An empty file has a digest of its own, unlike the missing file and the folder below, which
    // give an empty string.
    EXPECT_EQ (fileSha256 (makeFile (temp / "empty", ""), {}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ (fileSha256 (makeFile (temp / "abc", "abc"), {}), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ (fileSha256 (temp / "missing", {}), "");
    EXPECT_EQ (fileSha256 (temp.file(), {}), "");

    // Larger than one read buffer: compare with the framework's own digest of the same bytes.
    juce::MemoryBlock big (3 * 1048576 + 17);
    juce::Random random (7);
    random.fillBitsRandomly (big.getData(), big.getSize());
    const auto file = temp / "big";
    ASSERT_TRUE (file.replaceWithData (big.getData(), big.getSize()));
    const auto expected = juce::String::toHexString (juce::SHA256 (big).getRawData().getData(), 32, 0);
    EXPECT_EQ (fileSha256 (file, {}), expected);

    std::atomic<int> calls { 0 };
    // Calls one and two let the work go on and the third cancels it, so hashing this file must ask
    // at least three times. An unfinished digest is dropped, not returned.
    EXPECT_EQ (fileSha256 (file, [&] { return ++calls > 2; }), ""); // cancelled between chunks
    EXPECT_EQ (fileSha256 (file, [] { return true; }), "");

    const auto fifo = temp / "fifo";
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a plain open
    // would hang the test.
    EXPECT_EQ (fileSha256 (fifo, {}), ""); // must not block
}
