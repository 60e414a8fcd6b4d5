/*
 * Checks a buffered stream that writes to a file it has to create itself. A buffer of 4 bytes
 * makes data reach the disk at known points, and injected faults show that the first error
 * persists through later writes, flush and close.
 */
#include "platform/NewFileStream.h"

#include "support/FileFaultTest.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace marrowick::platform;

namespace
{
class NewFileStreamTest : public qvtest::FileFaultTest
{
protected:
    qvtest::TempDir temp;
    juce::File file = temp / "out.bin";

    juce::String contents() const { return file.loadFileAsString(); }
};
} // namespace

TEST_F (NewFileStreamTest, BuffersWritesAndSeeksBackLikeAFile)
{
    NewFileStream s (file, 4);
    ASSERT_TRUE (s.openedOk());
    EXPECT_TRUE (s.write ("HEAD", 4));
    // "HEAD" filled the buffer and went out; "ab" stays in it, so the position is 6 while the file
    // holds 4 bytes.
    EXPECT_TRUE (s.write ("ab", 2));
    EXPECT_EQ (s.getPosition(), 6);
    EXPECT_EQ (file.getSize(), 4) << "only what filled the buffer has gone out";
    EXPECT_TRUE (s.write ("a long piece", 12));
    EXPECT_EQ (s.getPosition(), 18);
    // Seeking must not lose buffered bytes. After the header is patched, going back to 18 appends,
    // so the file ends with 6 + 12 + 1 = 19 bytes.
    EXPECT_TRUE (s.setPosition (0));
    EXPECT_TRUE (s.write ("head", 4));
    EXPECT_TRUE (s.setPosition (18));
    EXPECT_TRUE (s.write ("!", 1));
    EXPECT_TRUE (s.flushToDisk().wasOk());
    EXPECT_TRUE (s.close().wasOk());
    EXPECT_EQ (contents(), "headaba long piece!");
}

TEST_F (NewFileStreamTest, NeverOpensAnExistingFile)
{
    file.replaceWithText ("theirs");
    NewFileStream s (file, 16);
    EXPECT_FALSE (s.openedOk());
    EXPECT_TRUE (s.status().failed());
    EXPECT_FALSE (s.write ("x", 1));
    EXPECT_TRUE (s.flushToDisk().failed());
    s.close();
    EXPECT_EQ (contents(), "theirs");
}

TEST_F (NewFileStreamTest, FirstFailureSticks)
{
    struct Case
    {
        FileStep step;
        int skip;
    };
    // Each write below is as large as the buffer, so a skip of 1 lets the first block out and
    // fails the second.
    for (const auto& c : { Case { FileStep::write, 0 }, Case { FileStep::write, 1 }, Case { FileStep::flush, 0 } })
    {
        SCOPED_TRACE ((int) c.step);
        SCOPED_TRACE (c.skip);
        clearFileFaults();
        // The stream refuses an existing file, so the one left by the previous pass has to go.
        file.deleteFile();
        injectFileFault (c.step, FileFault::diskFull, c.skip);
        NewFileStream s (file, 4);
        ASSERT_TRUE (s.openedOk());
        bool writes = true;
        // Standing left of &&, write is called even after a failure. The fault is used up by then,
        // so later refusals come from the error the stream has kept.
        for (int i = 0; i < 4; ++i)
            writes = s.write ("1234", 4) && writes;
        EXPECT_EQ (writes, c.step != FileStep::write);
        const auto flushed = s.flushToDisk();
        EXPECT_TRUE (flushed.failed());
        EXPECT_EQ (flushed.getErrorMessage(), juce::String (std::strerror (ENOSPC)));
        EXPECT_FALSE (s.write ("x", 1));
        EXPECT_TRUE (s.close().failed());
        EXPECT_TRUE (file.existsAsFile()) << "the owner deletes it";
    }
}

TEST_F (NewFileStreamTest, KnowsWhetherThePathStillNamesItsFile)
{
    NewFileStream s (file, 16);
    EXPECT_TRUE (s.isStillAt (file));
    EXPECT_FALSE (s.isStillAt (temp / "other"));
    file.deleteFile();
    EXPECT_FALSE (s.isStillAt (file));
    // The name is back but belongs to a new file, so comparing paths alone would give the wrong
    // answer.
    file.replaceWithText ("someone else's");
    EXPECT_FALSE (s.isStillAt (file));
}
