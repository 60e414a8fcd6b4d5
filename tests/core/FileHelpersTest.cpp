/*
 * Checks the helpers that move, copy and commit files, with the stress on what they refuse and
 * what a refusal leaves behind. The tests build small files in a temporary folder, call a helper,
 * and compare its result, the target's content and the number of entries in the folder. Injected
 * faults make the copy, move or hard link step fail, which drives the commit from a link to a copy
 * and the copies into their clean-up. One test has several threads commit the same content at the
 * same moment.
 */
#include "core/ContentId.h"
#include "core/FileHelpers.h"
#include "platform/FileFaults.h"
#include "support/FileIdentity.h"
#include "support/TempDir.h"

#include "support/FileFaultTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using namespace marrowick;
using marrowick::platform::FileStep;

namespace
{
class FileHelpersTest : public qvtest::FileFaultTest
{
protected:
    juce::File write (const juce::String& name, const juce::String& text)
    {
        auto f = temp / name;
        // Folders in the name are made first, so "sub/t" works with no preparation.
        f.getParentDirectory().createDirectory();
        f.replaceWithText (text);
        return f;
    }

    // Counts files and folders directly in the temporary folder, hidden ones too. A temporary left
    // there raises the number by one, while files inside subfolders do not show.
    int fileCount() const { return temp.file().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"); }

    qvtest::TempDir temp;
};

TEST_F (FileHelpersTest, ReplaceFileRefusesWhatIsNotASiblingMove)
{
    auto t = write ("t", "new");
    auto other = write ("sub/t", "elsewhere");
    auto x = write ("x", "old");
    (temp / "folder").createDirectory();

    EXPECT_FALSE (replaceFile (other, x, true));           // another folder
    EXPECT_FALSE (replaceFile (t, t, true));               // itself
    EXPECT_FALSE (replaceFile (temp / "missing", x, true));
    EXPECT_FALSE (replaceFile (temp / "folder", x, true)); // not a file
    EXPECT_FALSE (replaceFile (t, temp / "folder", true)); // target a folder
    EXPECT_FALSE (replaceFile (t, x, false));              // existing target, no replacing
    // The refusals have left both files as they were, so the same pair can serve for the move that
    // is allowed.
    EXPECT_EQ (x.loadFileAsString(), "old");
    EXPECT_EQ (other.loadFileAsString(), "elsewhere");
    EXPECT_TRUE (t.existsAsFile());

    EXPECT_TRUE (replaceFile (t, x, true));
    EXPECT_EQ (x.loadFileAsString(), "new");
    // The source is gone after success: this is a move and not a copy.
    EXPECT_FALSE (t.exists());
}

TEST_F (FileHelpersTest, SafeCopyMakesAVerifiedNewCopyOnly)
{
    auto source = write ("source", "payload");
    auto existing = write ("existing", "mine");
    const int before = fileCount();

    EXPECT_FALSE (safeCopy (source, existing));
    EXPECT_EQ (existing.loadFileAsString(), "mine");
    EXPECT_EQ (source.loadFileAsString(), "payload");
    EXPECT_FALSE (safeCopy (source, source));
    EXPECT_FALSE (safeCopy (temp / "missing", temp / "copy"));
    // A missing target folder is a refusal and is not created, unlike in commitContentAddressed
    // below.
    EXPECT_FALSE (safeCopy (source, temp / "no-folder/copy"));
    EXPECT_EQ (fileCount(), before);

    // A failed copy or a failed move leaves no temporary file.
    for (auto step : { FileStep::copy, FileStep::move })
    {
        // A fault is spent by the call it hits. Nothing clears it here, yet the copy after the
        // loop succeeds.
        platform::injectFileFault (step, platform::FileFault::ioError);
        EXPECT_FALSE (safeCopy (source, temp / "copy"));
        EXPECT_EQ (fileCount(), before);
    }

    EXPECT_TRUE (safeCopy (source, temp / "copy"));
    EXPECT_EQ ((temp / "copy").loadFileAsString(), "payload");
    // Source and existing file make 2 before; the copy makes 3, and a temporary would have made 4.
    EXPECT_EQ (fileCount(), before + 1);
}

TEST_F (FileHelpersTest, CopyVerifiedPlacesOnlyTheExpectedBytes)
{
    auto source = write ("source", "payload");
    const auto id = sha256OfFile (source);
    // A well-formed hash of other content, so the first case below fails on the comparison and not
    // on the hash's form.
    const auto other = sha256OfFile (write ("other", "not the payload"));
    const int before = fileCount();

    struct Case
    {
        const char* name;
        // Runs just before the call and injects the case's fault; it is empty where the hash alone
        // decides the outcome.
        std::function<void()> arrange;
        juce::String expected;
        VerifiedCopy outcome;
    };
    // The outcomes tell how far the copy got: notCopied for an unusable hash or a failed copy,
    // hashDiffers for a finished copy with other bytes, and notPlaced when the bytes were right
    // but could not be moved to the target. An upper case hash counts as malformed.
    const std::vector<Case> cases {
        { "another hash", [] {}, other, VerifiedCopy::hashDiffers },
        { "malformed hash", [] {}, id.toUpperCase(), VerifiedCopy::notCopied },
        { "no hash", [] {}, juce::String(), VerifiedCopy::notCopied },
        { "copy fails", [] { platform::injectFileFault (FileStep::copy, platform::FileFault::diskFull); }, id, VerifiedCopy::notCopied },
        { "move fails", [] { platform::injectFileFault (FileStep::move, platform::FileFault::ioError); }, id, VerifiedCopy::notPlaced },
    };
    for (const auto& c : cases)
    {
        c.arrange();
        EXPECT_EQ (copyVerified (source, temp / "copy", c.expected), c.outcome) << c.name;
        // "copy" stays absent through all the cases, which also lets the successful call below use
        // that name.
        EXPECT_EQ (fileCount(), before) << c.name; // neither the target nor the temporary file
    }

    // A target that is there already is never replaced.
    auto taken = write ("taken", "mine");
    EXPECT_EQ (copyVerified (source, taken, id), VerifiedCopy::notPlaced);
    EXPECT_EQ (taken.loadFileAsString(), "mine");

    EXPECT_EQ (copyVerified (source, temp / "copy", id), VerifiedCopy::placed);
    EXPECT_EQ ((temp / "copy").loadFileAsString(), "payload");
    // From 2 files at the start to 4.
    EXPECT_EQ (fileCount(), before + 2); // the target and "taken", no temporary
}

TEST_F (FileHelpersTest, CommitContentAddressedNeverReplacesAndVerifies)
{
    // The source has a folder of its own, so "assets" does not exist until a commit makes it.
    auto source = write ("in/source.wav", "sound");
    const auto id = sha256OfFile (source);
    const auto target = temp / ("assets/" + id + ".wav");

    // Wrong expected hash: nothing is created, not even the folder.
    EXPECT_FALSE (commitContentAddressed (source, target, juce::String::repeatedString ("0", 64)));
    EXPECT_FALSE ((temp / "assets").exists());
    EXPECT_FALSE (commitContentAddressed (source, target, ""));

    EXPECT_TRUE (commitContentAddressed (source, target, id));
    // The same inode means that the target is a hard link to the source and no bytes were copied.
    EXPECT_EQ (qvtest::inodeOf (target), qvtest::inodeOf (source));
    EXPECT_TRUE (commitContentAddressed (source, target, id)); // already there with the right content
    // A target may be its own source: the right content is already in place.
    EXPECT_TRUE (commitContentAddressed (target, target, id));

    auto wrong = write ("assets/other.wav", "not the sound");
    // Other bytes under the target's name make the commit fail, and they are left alone.
    EXPECT_FALSE (commitContentAddressed (source, wrong, id));
    EXPECT_EQ (wrong.loadFileAsString(), "not the sound");
    (temp / "assets/dir.wav").createDirectory();
    EXPECT_FALSE (commitContentAddressed (source, temp / "assets/dir.wav", id));
}

TEST_F (FileHelpersTest, CommitFallsBackToACopyWhenLinksAreImpossible)
{
    auto source = write ("source", "sound");
    const auto id = sha256OfFile (source);
    auto target = temp / "deep/er/target";

    // A link across volumes cannot be made, so the commit copies instead. The inodes then differ
    // and the content is the same.
    platform::injectFileFault (FileStep::hardLink, platform::FileFault::otherVolume);
    EXPECT_TRUE (commitContentAddressed (source, target, id));
    EXPECT_NE (qvtest::inodeOf (target), qvtest::inodeOf (source));
    EXPECT_EQ (target.loadFileAsString(), "sound");

    // A denied access, by contrast, does not lead to a copy: the commit fails and makes no target.
    platform::injectFileFault (FileStep::hardLink, platform::FileFault::accessDenied);
    EXPECT_FALSE (commitContentAddressed (source, temp / "refused", id));
    EXPECT_FALSE ((temp / "refused").exists());
}

// One content id committed by several writers at once (a render made twice in parallel): each
// finds the same bytes in place, so none reports a failure.
TEST_F (FileHelpersTest, WritersRacingToCommitOneContentIdAllSucceed)
{
    // 5 characters 20000 times make 100000 bytes, which gives the writers more work to overlap in
    // than a few bytes would.
    auto source = write ("source", juce::String::repeatedString ("sound", 20000));
    const auto id = sha256OfFile (source);
    for (int round = 0; round < 20; ++round)
    {
        // Folders above the target are missing too: the writers make them at once.
        const auto target = temp / ("round" + juce::String (round) + "/cache/pt/" + id + ".wav");
        std::atomic<int> ready { 0 };
        std::atomic<int> committed { 0 };
        std::vector<std::thread> writers;
        for (int w = 0; w < 6; ++w)
            writers.emplace_back ([&] {
                // Each writer reports in and waits until all 6 have, so the commits start nearly
                // together and not in the order the threads were made.
                ++ready;
                while (ready.load() < 6)
                    std::this_thread::yield();
                if (commitContentAddressed (source, target, id))
                    ++committed;
            });
        // Joined before the assertion below, which may leave the test: destroying a thread that is
        // still joinable would end the program.
        for (auto& writer : writers)
            writer.join();
        ASSERT_EQ (committed.load(), 6) << "round " << round;
    }
}

// Without links the copy is made beside the target and moved there whole: a copy that never got
// there (the program killed, the move failed) leaves no partial file under the content id, so the
// next commit of that sound succeeds.
TEST_F (FileHelpersTest, CommitWithoutLinksNeverLeavesAPartialTarget)
{
    auto source = write ("source", "sound");
    const auto id = sha256OfFile (source);
    const auto target = temp / ("assets/" + id + ".wav");
    for (const auto fault : { FileStep::copy, FileStep::move })
    {
        // Two faults are set at once: the first rules out the link, the second breaks the copy
        // that takes its place, either while copying or at the move.
        platform::injectFileFault (FileStep::hardLink, platform::FileFault::notPermitted);
        platform::injectFileFault (fault, platform::FileFault::diskFull);
        EXPECT_FALSE (commitContentAddressed (source, target, id)) << (int) fault;
        EXPECT_FALSE (target.exists()) << (int) fault;
        EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0) << (int) fault;
        // Clears both, so the next round starts with just its own pair.
        platform::clearFileFaults();
    }
    // The link is still refused but nothing else fails, so notPermitted leads to a copy just as
    // otherVolume does.
    platform::injectFileFault (FileStep::hardLink, platform::FileFault::notPermitted);
    EXPECT_TRUE (commitContentAddressed (source, target, id));
    EXPECT_EQ (target.loadFileAsString(), "sound");
}
} // namespace
