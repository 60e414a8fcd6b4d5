/*
 * Checks that a file is replaced whole or not at all, and that no temporary stays behind. The
 * tests plant files in a temporary folder, run a write, a copy or a move, with injected faults
 * where a step has to fail, and then compare the folder's full listing with the names expected. An
 * AtomicWrite is followed through its life: it names a temporary beside the target, takes bytes by
 * write, copyFrom or an outside stream, and ends in a move or in its removal. The last test covers
 * the sweep of temporaries left by earlier writes.
 */
#include "core/AtomicWrite.h"
#include "platform/FileFaults.h"
#include "support/FileFaultTest.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

using namespace marrowick;
using marrowick::platform::FileStep;
using marrowick::platform::WriteStage;

namespace
{
class AtomicWriteTest : public qvtest::FileFaultTest
{
protected:
    juce::File plant (const juce::String& name, const juce::String& text = "left over")
    {
        const auto f = temp / name;
        // Not ASSERT_TRUE, which needs a function returning void.
        EXPECT_TRUE (f.replaceWithText (text));
        return f;
    }

    static void age (const juce::File& f)
    {
        // Sets the file one minute past the stale age, so it counts as stale with some margin.
        ASSERT_TRUE (f.setLastModificationTime (juce::Time::getCurrentTime() - staleTemporaryAge - juce::RelativeTime::minutes (1)));
    }

    juce::StringArray names() const
    {
        juce::StringArray result;
        // Takes in folders and hidden files but does not go into subfolders, so a forgotten
        // temporary, whose name starts with a dot, shows up in the comparisons.
        for (const auto& f : temp.file().findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            result.add (f.getFileName());
        // Directory order is not fixed, so the names are sorted, with case counting, before they
        // are compared.
        result.sort (false);
        return result;
    }

    bool write (const juce::File& target, const std::string& bytes) { return replaceWithBytes (target, bytes.data(), bytes.size()); }

    qvtest::TempDir temp;
};

TEST_F (AtomicWriteTest, TemporaryNamesFollowTheSchemeExactly)
{
    // A matching name is a dot, a target name that is not empty, a dot, 16 lower case hex digits
    // and ".qvtmp", with nothing after it. The cases break one of these rules or another.
    struct Case { const char* name; bool matches; };
    const Case cases[] = {
        { ".project.json.0123456789abcdef.qvtmp", true },
        { ".a.fedcba9876543210.qvtmp", true },
        { "..0123456789abcdef.qvtmp", false },             // no target name
        { "project.json.0123456789abcdef.qvtmp", false },  // not hidden
        { ".project.json.0123456789ABCDEF.qvtmp", false }, // upper case digits
        { ".project.json.0123456789abcde.qvtmp", false },  // 15 digits
        { ".project.json0123456789abcdef.qvtmp", false },  // no dot before the digits
        { ".project.json.0123456789abcdeg.qvtmp", false },
        { ".project.json.0123456789abcdef.qvtmp.bak", false },
        { ".project.json.0123456789abcdef.tmp", false },
        { "project.json.tmp", false },
        { ".qvtmp", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isAtomicWriteTemporaryName (c.name), c.matches) << c.name;

    const auto target = temp / "project.json";
    // Two writes to one target are open at once; their temporaries must differ, or one would
    // overwrite the other's bytes. Both lie in the target's own folder.
    AtomicWrite a (target), b (target);
    EXPECT_TRUE (isAtomicWriteTemporaryName (a.temporary().getFileName())) << a.temporary().getFileName();
    EXPECT_TRUE (a.temporary().getFileName().startsWith (".project.json."));
    EXPECT_EQ (a.temporary().getParentDirectory(), temp.file());
    EXPECT_NE (a.temporary(), b.temporary());
}

TEST_F (AtomicWriteTest, WritesTheWholeFileAndLeavesOnlyTheTarget)
{
    const auto target = plant ("state.json", "old");
    ASSERT_TRUE (write (target, "new text"));
    EXPECT_EQ (target.loadFileAsString(), "new text");
    EXPECT_EQ (names(), juce::StringArray ("state.json"));

    ASSERT_TRUE (write (temp / "fresh.json", "first"));
    EXPECT_EQ ((temp / "fresh.json").loadFileAsString(), "first");
}

TEST_F (AtomicWriteTest, EveryFailedStageLeavesTheTargetAndNoTemporary)
{
    // `written` tells whether write() itself succeeds. The move row's `stage` is a filler, since
    // the stage is compared just for writes that fail.
    struct Case { const char* what; FileStep step; int skip; bool written; WriteStage stage; };
    const Case cases[] = {
        { "write", FileStep::write, 0, false, WriteStage::write },
        { "flush", FileStep::flush, 0, false, WriteStage::flush },
        { "move", FileStep::move, 0, true, WriteStage::open },
    };
    const auto target = plant ("state.json", "old");
    for (const auto& c : cases)
    {
        platform::injectFileFault (c.step, platform::FileFault::ioError, c.skip);
        {
            AtomicWrite w (target);
            const std::string bytes = "new text";
            const auto result = w.write (bytes.data(), bytes.size());
            EXPECT_EQ (result.wasOk(), c.written) << c.what;
            if (! c.written)
            {
                EXPECT_EQ (w.failedStage(), c.stage) << c.what;
                EXPECT_EQ (result.getErrorMessage(), "Input/output error") << c.what;
            }
            else
            {
                // Here the bytes were written without trouble, and the injected fault strikes the
                // move instead.
                EXPECT_FALSE (w.moveOverTarget (true)) << c.what;
            }
            // Checked while `w` is still alive: the failing call has removed the temporary itself
            // and did not leave it to the destructor.
            EXPECT_FALSE (w.temporary().exists()) << c.what;
        }
        // Faults are cleared before the next case, so that one case cannot disturb another.
        platform::clearFileFaults();
        EXPECT_EQ (target.loadFileAsString(), "old") << c.what;
        EXPECT_EQ (names(), juce::StringArray ("state.json")) << c.what;
    }

    // A failed copy, and a move refused because the target exists, leave nothing either.
    const auto source = plant ("source", "payload");
    platform::injectFileFault (FileStep::copy, platform::FileFault::diskFull);
    {
        AtomicWrite w (temp / "copy");
        EXPECT_FALSE (w.copyFrom (source));
        EXPECT_FALSE (w.temporary().exists());
    }
    {
        AtomicWrite w (target);
        ASSERT_TRUE (w.copyFrom (source));
        // False means no replacing. The target "state.json" exists, so the move is refused
        // although the copy went well.
        EXPECT_FALSE (w.moveOverTarget (false));
        EXPECT_FALSE (w.temporary().exists());
    }
    EXPECT_EQ (target.loadFileAsString(), "old");
    EXPECT_EQ (names(), juce::StringArray ({ "source", "state.json" }));
}

TEST_F (AtomicWriteTest, TheTargetIsNeverHalfWritten)
{
    // A writer that streams its bytes: until the move the target is the whole old file, and a
    // writer that gives up takes its part with it.
    const auto target = plant ("sound.wav", "old sound");
    {
        AtomicWrite w (target);
        // Declared after `w`, so the stream closes first and the AtomicWrite then removes the
        // partial file, as no move was made.
        juce::FileOutputStream out (w.temporary());
        ASSERT_TRUE (out.openedOk());
        out.writeText ("new so", false, false, nullptr);
        // Pushes the part out to the temporary, so the check that follows sees the target while
        // unfinished bytes really lie beside it.
        out.flush();
        EXPECT_EQ (target.loadFileAsString(), "old sound");
    }
    EXPECT_EQ (target.loadFileAsString(), "old sound");
    EXPECT_EQ (names(), juce::StringArray ("sound.wav"));

    AtomicWrite w (target);
    {
        // The inner scope closes the stream, so all its bytes are in the temporary before the
        // move.
        juce::FileOutputStream out (w.temporary());
        out.writeText ("new sound", false, false, nullptr);
    }
    EXPECT_EQ (target.loadFileAsString(), "old sound");
    ASSERT_TRUE (w.moveOverTarget (true));
    EXPECT_EQ (target.loadFileAsString(), "new sound");
    EXPECT_EQ (names(), juce::StringArray ("sound.wav"));
}

TEST_F (AtomicWriteTest, StaleTemporariesAreSweptAndNothingElse)
{
    // Left by a killed write of this target and of another one in the folder.
    const auto own = plant (".state.json.0123456789abcdef.qvtmp");
    const auto other = plant (".other.wav.fedcba9876543210.qvtmp");
    // Both are made stale; the second shows that a write also clears up after other targets in its
    // folder.
    age (own);
    age (other);

    // Only alike, or of the scheme but not stale, or not files: all kept.
    juce::StringArray kept = { "state.json.0123456789abcdef.qvtmp", ".state.json.0123456789ABCDEF.qvtmp",
                               ".state.json.0123456789abcdef.qvtmp.bak", ".state.json.0123456789abcde.qvtmp",
                               "project.json.tmp", ".state.json.1111111111111111.tmp" };
    // These are aged as well, so it must be their names that save them and not their age.
    for (const auto& name : kept)
        age (plant (name));
    // Left at its fresh modification time: the name fits the scheme, so its age alone keeps it.
    plant (".state.json.2222222222222222.qvtmp"); // a write another program has in progress
    kept.add (".state.json.2222222222222222.qvtmp");
    const auto folder = temp / ".state.json.3333333333333333.qvtmp";
    ASSERT_TRUE (folder.createDirectory());
    kept.add (folder.getFileName());
    const auto aimed = plant ("aimed", "not a temporary");
    const auto link = temp / ".state.json.4444444444444444.qvtmp";
    ASSERT_TRUE (aimed.createSymbolicLink (link, false));
    kept.addArray ({ link.getFileName(), "aimed" });

    // No sweep is called here; the write to this folder does it on its own.
    ASSERT_TRUE (write (temp / "state.json", "new"));
    EXPECT_FALSE (own.exists());
    EXPECT_FALSE (other.exists());
    kept.add ("state.json");
    // Sorted the same way as names(), since the two lists are compared element by element.
    kept.sort (false);
    EXPECT_EQ (names(), kept);
    EXPECT_EQ (aimed.loadFileAsString(), "not a temporary");

    // A sweep of its own does the same; the stale one of a folder elsewhere is not touched.
    const auto elsewhere = temp / "sub/.x.0123456789abcdef.qvtmp";
    // Made after the listing was compared, as "sub" would have been one more name in it.
    ASSERT_TRUE (elsewhere.getParentDirectory().createDirectory());
    ASSERT_TRUE (elsewhere.replaceWithText ("left"));
    age (elsewhere);
    // The sweep stays in the folder it is given, so the stale file in "sub" survives until that
    // folder is swept itself.
    sweepStaleTemporaries (temp.file());
    EXPECT_TRUE (elsewhere.existsAsFile());
    sweepStaleTemporaries (elsewhere.getParentDirectory());
    EXPECT_FALSE (elsewhere.exists());
}
} // namespace
