/*
 * Kills a child process while it saves, thirty times over, and checks what is left on disk. The
 * child loops through journal, save and delete with rising revisions; the parent waits a few
 * milliseconds, sends SIGKILL, reaps the child and opens the package. Each round goes on from the
 * package the last one left. The package must be a whole version, and a journal, if there is one,
 * must hold that version or the next.
 */
#include "core/JsonText.h"
#include "model/ProjectFile.h"
#include "model/ProjectPackage.h"
#include "model/RecoveryJournal.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace marrowick;
using namespace marrowick::lab;

namespace
{
// What a LAB session does over and over: an edit is journalled, then saved, then the journal is
// removed. Version n has the title "v<n>" and the revision n.
[[noreturn]] void saveForever (const juce::File& root, const juce::File& package)
{
    Project project;
    juce::String error;
    // _exit skips destructors and exit handlers, so the child never runs the clean-up of the test
    // it was forked from. The codes tell the parent what failed: 3 for opening, 4 for the journal
    // or the save.
    if (! qvtest::succeeded (openPackage (package), project, error))
        ::_exit (3);
    // Goes on from the saved revision, so a version that a killed child journalled but did not
    // save is written again: with 7 saved and 8 journalled, the next child starts at 8.
    for (int64_t n = project.revision + 1; n < 1000000; ++n)
    {
        project.title = "v" + juce::String (n);
        project.revision = n;
        if (! qvtest::succeeded (writeRecoveryJournal (root, project, package.getFullPathName()), error) || ! qvtest::succeeded (saveToPackage (project, package), error))
            ::_exit (4);
        deleteRecoveryJournal (root, project.projectId);
    }
    ::_exit (0);
}

// Gives -1 for a journal that cannot be parsed or read, which matches neither revision the caller
// accepts, as saved revisions are not negative.
int64_t journalRevision (const juce::File& journal)
{
    juce::var document;
    juce::String error;
    Project project;
    if (! qvtest::succeeded (parseJsonText (journal.loadFileAsString()), document, error) || ! qvtest::succeeded (readProject (document["project"]), project, error))
        return -1;
    return project.revision;
}

TEST (SaveCrashSafetyTest, KilledSavesLeaveASavedVersionAndTheRightJournal)
{
    qvtest::TempDir temp;
    const auto root = temp / "LAB";
    qvtest::ScopedEnvironment environment ("MW_LAB_ROOT", root.getFullPathName().toRawUTF8());
    const auto package = createPackageFolder (root, "Crash");
    auto first = newProject ("v0", 44100);
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (saveToPackage (first, package), error)) << error;
    const auto journal = root.getChildFile ("recovery/" + first.projectId + ".json");

    // The seed is fixed, but where in a save the kill lands still depends on scheduling.
    std::mt19937 random (20261231);
    std::uniform_int_distribution<int> pause (1, 40);
    int64_t lastRevision = 0, killedMidway = 0;
    for (int round = 0; round < 30; ++round)
    {
        const pid_t child = ::fork();
        ASSERT_GE (child, 0);
        if (child == 0)
            saveForever (root, package);
        std::this_thread::sleep_for (std::chrono::milliseconds (pause (random)));
        ::kill (child, SIGKILL);
        int status = 0;
        // The child is gone once this returns, so none of its writes can overlap the checks below.
        ASSERT_EQ (::waitpid (child, &status, 0), child);
        ASSERT_TRUE (WIFSIGNALED (status)) << "the saving child stopped by itself with " << WEXITSTATUS (status);

        Project saved;
        ASSERT_TRUE (qvtest::succeeded (openPackage (package), saved, error)) << "round " << round << ": " << error;
        // The child sets title and revision together before each save, so a mismatch would mean a
        // mix of two versions.
        EXPECT_EQ (saved.title, "v" + juce::String (saved.revision)) << "round " << round;
        // Equal is allowed: a child may be killed before its first save is finished.
        EXPECT_GE (saved.revision, lastRevision);
        lastRevision = saved.revision;

        // The journal is whole whenever it exists: the version being saved, or the one just saved.
        const auto entries = scanRecoveryJournals (root);
        if (journal.existsAsFile())
        {
            const auto journalled = journalRevision (journal);
            ASSERT_TRUE (journalled == saved.revision || journalled == saved.revision + 1) << "round " << round << ": " << journalled;
            // Killed after journalling and before the save took effect: with 7 saved and 8
            // journalled, revision 8 must be offered.
            if (journalled == saved.revision + 1)
            {
                ++killedMidway;
                ASSERT_EQ (entries.size(), 1u) << "round " << round;
                EXPECT_EQ (entries[0].project.revision, saved.revision + 1);
            }
            else
            {
                // The save had finished but the journal was not yet removed, so there is nothing
                // to recover.
                EXPECT_TRUE (entries.empty()) << "round " << round << ": a journal equal to the saved project is offered";
            }
        }
        else
        {
            EXPECT_TRUE (entries.empty()) << "round " << round;
        }
    }
    EXPECT_GT (lastRevision, 0) << "no save finished in any round";
    RecordProperty ("lastSavedRevision", (int) lastRevision);

    // Every checkpoint is a whole earlier version.
    for (const auto& checkpoint : package.getChildFile ("checkpoints").findChildFiles (juce::File::findFiles, false, "project-*.json"))
    {
        if (checkpoint.getFileName().contains ("_temp"))
            continue; // an unfinished copy of a killed save, never taken for a checkpoint
        juce::var document;
        Project project;
        ASSERT_TRUE (qvtest::succeeded (parseJsonText (checkpoint.loadFileAsString()), document, error)) << checkpoint.getFileName();
        EXPECT_TRUE (qvtest::succeeded (readProject (document), project, error)) << checkpoint.getFileName() << ": " << error;
    }
    // Recorded and not checked, since no round is bound to be killed in that gap.
    RecordProperty ("killedBetweenJournalAndSave", (int) killedMidway);
}
} // namespace
