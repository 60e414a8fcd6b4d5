/*
 * Checks moving, linking, copying, writing and reading on real files in a temporary folder, both
 * when they work and when they fail. A test arms a fault for one FileStep; the next call that
 * reaches this step fails with the matching error, and after that the step works again. The tests
 * then compare the returned result with what is on disk, since a failed call must not damage a
 * file that was there or leave a partial one.
 */
#include "platform/DurableFiles.h"
#include "platform/FileFaults.h"
#include "support/FileIdentity.h"
#include "support/TempDir.h"

#include "support/FileFaultTest.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace marrowick::platform;

namespace
{
class DurableFilesTest : public qvtest::FileFaultTest
{
protected:
    juce::File write (const char* name, const char* text)
    {
        auto f = temp / name;
        f.replaceWithText (text);
        return f;
    }

    qvtest::TempDir temp;
};

TEST_F (DurableFilesTest, MoveReplacesOnlyWhenAsked)
{
    auto source = write ("a.tmp", "new");
    auto target = write ("a", "old");

    // With replacing off, an existing target is an error that carries the EEXIST text, and both
    // files keep their contents.
    const auto refused = moveFileWriteThrough (source, target, false);
    EXPECT_FALSE (refused);
    EXPECT_EQ (refused.getErrorMessage(), juce::String (std::strerror (EEXIST)));
    EXPECT_EQ (source.loadFileAsString(), "new");
    EXPECT_EQ (target.loadFileAsString(), "old");

    EXPECT_TRUE (moveFileWriteThrough (source, target, true));
    EXPECT_FALSE (source.exists());
    EXPECT_EQ (target.loadFileAsString(), "new");

    auto fresh = write ("b.tmp", "b");
    EXPECT_TRUE (moveFileWriteThrough (fresh, temp / "b", false));
    EXPECT_EQ ((temp / "b").loadFileAsString(), "b");
}

TEST_F (DurableFilesTest, MoveOfMissingSourceOrInjectedFaultChangesNothing)
{
    auto target = write ("t", "old");
    EXPECT_FALSE (moveFileWriteThrough (temp / "missing", target, true));
    EXPECT_EQ (target.loadFileAsString(), "old");

    auto source = write ("s", "new");
    injectFileFault (FileStep::move, FileFault::ioError);
    const auto failed = moveFileWriteThrough (source, target, true);
    EXPECT_FALSE (failed);
    EXPECT_EQ (failed.getErrorMessage(), juce::String (std::strerror (EIO)));
    EXPECT_EQ (target.loadFileAsString(), "old");
    EXPECT_TRUE (source.existsAsFile());
    // The fault is used up: the next move works.
    EXPECT_TRUE (moveFileWriteThrough (source, target, true));
}

TEST_F (DurableFilesTest, LinkFallsBackToCopyOnlyWhereLinksAreImpossible)
{
    auto source = write ("src", "content");

    EXPECT_EQ (linkOrCopyFile (source, temp / "linked"), LinkOutcome::linked);
    EXPECT_EQ (qvtest::inodeOf (temp / "linked"), qvtest::inodeOf (source));

    // These three errors mean that no hard link can be made here, though a copy may still work.
    // The differing inode below proves that a copy was made.
    for (auto impossible : { FileFault::otherVolume, FileFault::notPermitted, FileFault::notSupported })
    {
        // The enum number gives each pass its own target name, since a target that already exists
        // would make the call fail.
        auto target = temp / ("copy" + juce::String ((int) impossible));
        injectFileFault (FileStep::hardLink, impossible);
        EXPECT_EQ (linkOrCopyFile (source, target), LinkOutcome::copied) << (int) impossible;
        EXPECT_NE (qvtest::inodeOf (target), qvtest::inodeOf (source));
        EXPECT_EQ (target.loadFileAsString(), "content");
    }

    // Access denied is not among the errors that lead to a copy, so the call fails outright and
    // makes no target.
    injectFileFault (FileStep::hardLink, FileFault::accessDenied);
    EXPECT_EQ (linkOrCopyFile (source, temp / "refused"), LinkOutcome::failed);
    EXPECT_FALSE ((temp / "refused").exists());

    // The copy fallback failing too leaves nothing behind.
    injectFileFault (FileStep::hardLink, FileFault::otherVolume);
    // Both steps are armed: the link fault sends the call on to the copy, which then meets the
    // full disk.
    injectFileFault (FileStep::copy, FileFault::diskFull);
    EXPECT_EQ (linkOrCopyFile (source, temp / "nospace"), LinkOutcome::failed);
    EXPECT_FALSE ((temp / "nospace").exists());
}

TEST_F (DurableFilesTest, NeitherLinkNorCopyReplacesAnExistingTarget)
{
    auto source = write ("src", "content");
    auto target = write ("dst", "keep");
    // Here the link itself meets the existing target. The fault armed next sends the second call
    // down the copy path, which must refuse the target too.
    EXPECT_EQ (linkOrCopyFile (source, target), LinkOutcome::failed);
    injectFileFault (FileStep::hardLink, FileFault::otherVolume);
    EXPECT_EQ (linkOrCopyFile (source, target), LinkOutcome::failed);
    EXPECT_FALSE (copyToNewFile (source, target));
    EXPECT_EQ (target.loadFileAsString(), "keep");
}

TEST_F (DurableFilesTest, WriteFlushedCreatesOrRefusesAndCleansUp)
{
    auto file = temp / "w";
    // A last argument of true demands a new file, so the second write is refused. With false the
    // old content is replaced as a whole, which leaves "z" and not "zbc".
    EXPECT_TRUE (writeFileFlushed (file, "abc", 3, true));
    EXPECT_EQ (file.loadFileAsString(), "abc");
    EXPECT_FALSE (writeFileFlushed (file, "xyz", 3, true));
    EXPECT_EQ (file.loadFileAsString(), "abc");
    EXPECT_TRUE (writeFileFlushed (file, "z", 1, false));
    EXPECT_EQ (file.loadFileAsString(), "z");

    for (auto step : { FileStep::write, FileStep::flush })
    {
        auto fresh = temp / "fresh";
        injectFileFault (step, FileFault::ioError);
        EXPECT_FALSE (writeFileFlushed (fresh, "abc", 3, true));
        EXPECT_FALSE (fresh.exists());
    }
}

TEST_F (DurableFilesTest, FaultsCanSkipCalls)
{
    // The skip count of 1 lets the write to "1" pass; the write to "2" fails and uses the fault
    // up, so "3" works again.
    injectFileFault (FileStep::write, FileFault::ioError, 1);
    EXPECT_TRUE (writeFileFlushed (temp / "1", "a", 1, true));
    EXPECT_FALSE (writeFileFlushed (temp / "2", "a", 1, true));
    EXPECT_TRUE (writeFileFlushed (temp / "3", "a", 1, true));
}
} // namespace

namespace
{
TEST_F (DurableFilesTest, WriteNamesTheFailedStage)
{
    struct Case
    {
        FileStep step;
        WriteStage stage;
    };
    for (auto c : { Case { FileStep::write, WriteStage::write }, Case { FileStep::flush, WriteStage::flush } })
    {
        injectFileFault (c.step, FileFault::ioError);
        // Both passes use the same name with create-only on. The flush case can reach its stage
        // only if the failed write before it removed its file; otherwise it would stop at open.
        const auto written = writeFileFlushed (temp / "staged", "abc", 3, true);
        EXPECT_FALSE (written);
        EXPECT_EQ (written.failedStage, c.stage);
    }
    // The parent folder is missing and is not made, so the failure comes at open, before a byte is
    // written.
    const auto written = writeFileFlushed (temp / "no-folder/x", "abc", 3, true);
    EXPECT_FALSE (written);
    EXPECT_EQ (written.failedStage, WriteStage::open);
}

TEST_F (DurableFilesTest, ReadWholeFileKeepsItsLimit)
{
    auto file = write ("r", "12345");
    juce::MemoryBlock bytes;
    // The limit is inclusive: five bytes pass a limit of 5. Under a limit of 4 the read fails
    // rather than returning a shortened content.
    EXPECT_TRUE (readWholeFile (file, bytes, 5));
    EXPECT_EQ (bytes.toString(), "12345");
    EXPECT_FALSE (readWholeFile (file, bytes, 4));
    EXPECT_FALSE (readWholeFile (temp.file(), bytes, 100));
    EXPECT_FALSE (readWholeFile (temp / "missing", bytes, 100));
    // A pipe with no writer is refused at once rather than waited on.
    ASSERT_EQ (::mkfifo ((temp / "pipe").getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FALSE (readWholeFile (temp / "pipe", bytes, 100));
    injectFileFault (FileStep::read, FileFault::ioError);
    EXPECT_FALSE (readWholeFile (file, bytes, 100));
    EXPECT_TRUE (readWholeFile (file, bytes, 100));
}
} // namespace
