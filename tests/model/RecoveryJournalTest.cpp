/*
 * Checks the recovery journal from both ends: what writeRecoveryJournal puts on disk, and which
 * journals scanRecoveryJournals offers back. The usual course is to save a project, change the
 * copy in memory, journal it and then read or scan the result. A journal counts as unsaved work
 * when its project differs from the saved one in more than the time stamp. The scan is also fed
 * damaged, foreign and equal journals, which it must leave out. The last test makes writing fail
 * at one step at a time and checks that the earlier journal survives.
 */
#include "ProjectFixtures.h"
#include "RecoveryJournalFixture.h"
#include "model/ProjectFile.h"
#include "model/ProjectPackage.h"
#include "model/RecoveryJournal.h"
#include "platform/FileFaults.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include "support/FileFaultTest.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

#include <string>

using namespace marrowick;
using namespace marrowick::lab;

namespace
{
using RecoveryJournalTest = modeltest::RecoveryJournalFixture;

TEST_F (RecoveryJournalTest, JournalDocumentOnOneLine)
{
    auto project = savedProject ("Song");
    // The edit is never saved, so the project in the journal must come from memory and not from
    // the package.
    project.tempoBpm = 97.0;
    journal (project, packageOf (project));
    const auto text = journalOf (project).loadFileAsString();
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    // Compared as raw text, which fixes the order of the keys and the spacing too; a parsed
    // document would show neither.
    EXPECT_TRUE (text.startsWith ("{\"schema\": \"marrowick.lab_recovery.v1\", \"writtenAt\": \"")) << text.substring (0, 80);
    juce::var document;
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (parseJsonText (text), document, error));
    EXPECT_EQ (document["package"].toString(), packageOf (project).getFullPathName());
    EXPECT_EQ (writeJsonText (document["project"], JsonLayout::singleLine), writeProjectText (project, JsonLayout::singleLine));

    // No package: null.
    auto unsaved = newProject ("Never saved", 44100);
    ASSERT_TRUE (qvtest::succeeded (writeRecoveryJournal (root(), unsaved, {}), error));
    ASSERT_TRUE (qvtest::succeeded (parseJsonText (journalOf (unsaved).loadFileAsString()), document, error));
    EXPECT_TRUE (document["package"].isVoid());
    // isVoid() also holds for a missing key, so this tells a written null from no key at all.
    EXPECT_TRUE (document.getDynamicObject()->hasProperty ("package"));
}

// The journal is written straight from the project; it must be the very text the framework's
// single-line writer gives for its document, escapes and numbers included, and read back whole.
TEST_F (RecoveryJournalTest, JournalTextIsTheSingleLineJsonOfItsDocument)
{
    auto project = modeltest::fullProject();
    // Quotes need escaping in JSON and the accented letter takes two bytes in UTF-8, so title and
    // path both put the writer's text handling to work.
    project.title = juce::CharPointer_UTF8 ("S\xc3\xb6ng \"one\"");
    const auto package = root().getChildFile (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \"quoted\".kestrap"));
    ASSERT_TRUE (package.createDirectory());
    journal (project, package);
    const auto text = journalOf (project).loadFileAsString();
    juce::var document;
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (parseJsonText (text), document, error)) << error;
    // Parsing and writing again must give the same text: another escape, number form or spacing
    // would show here even though the journal parses.
    EXPECT_EQ (writeJsonText (document, JsonLayout::singleLine), text);
    EXPECT_EQ (document["package"].toString(), package.getFullPathName());
    Project readBack;
    ASSERT_TRUE (qvtest::succeeded (readProject (document["project"]), readBack, error)) << error;
    // Comparing the projects as text covers every field the project writer puts out.
    EXPECT_EQ (writeProjectText (readBack, JsonLayout::singleLine), writeProjectText (project, JsonLayout::singleLine));
}

// Older and Newer hold real edits, Same is journalled with nothing but a new time stamp, and the
// package of Gone is deleted after its journal is written. Two entries must remain.
TEST_F (RecoveryJournalTest, ScanOffersOnlyRealUnsavedChangesNewestFirst)
{
    auto older = savedProject ("Older");
    auto newer = savedProject ("Newer");
    auto same = savedProject ("Same");
    auto gone = savedProject ("Gone");
    older.tempoBpm = 90.0;
    newer.tempoBpm = 100.0;
    gone.tempoBpm = 110.0;
    journal (older, packageOf (older));
    journal (newer, packageOf (newer));
    journal (gone, packageOf (gone));
    auto sameEdited = same;
    sameEdited.updatedAt = "2030-01-01T00:00:00.000Z"; // differs only in its time stamp
    journal (sameEdited, packageOf (same));
    packageOf (gone).deleteRecursively();
    // Set an hour apart, as the journals were written within moments of each other and the order
    // must not hang on the resolution of file times.
    journalOf (older).setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (2));
    journalOf (newer).setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (1));

    // Journals that are not to be offered, without a word.
    const auto recovery = root().getChildFile ("recovery");
    recovery.getChildFile (newer.projectId + ".json.part").replaceWithText ("{ half a journal");
    recovery.getChildFile ("foreign.json").replaceWithText (R"({"schema": "someone.else.v1", "package": null, "project": {}})");
    // The schema fits and a folder is named, but projectId is a number instead of text.
    recovery.getChildFile ("refused.json").replaceWithText (R"({"schema": "marrowick.lab_recovery.v1", "package": "/tmp", "project": {"projectId": 3}})");
    // The project in it is a real edit of Older, so only the relative package path speaks against
    // this journal.
    recovery.getChildFile ("relative.json")
        .replaceWithText (R"({"schema": "marrowick.lab_recovery.v1", "package": "Older.kestrap", "project": )"
                          + writeProjectText (older, JsonLayout::singleLine) + "}");
    // A schema that is not text at all, beside a journal that would otherwise be offered.
    auto untyped = savedProject ("Untyped");
    untyped.tempoBpm = 120.0;
    recovery.getChildFile ("untyped.json")
        .replaceWithText (R"({"schema": false, "package": ")" + packageOf (untyped).getFullPathName() + R"(", "project": )"
                          + writeProjectText (untyped, JsonLayout::singleLine) + "}");
    recovery.getChildFile ("garbage.json").replaceWithText ("\x01\x02 not json");
    // A folder whose name ends like a journal's must not be taken for one.
    recovery.getChildFile ("folder.json").createDirectory();

    const auto entries = scanRecoveryJournals (root());
    ASSERT_EQ (entries.size(), 2u);
    EXPECT_EQ (entries[0].project.title, "Newer");
    EXPECT_EQ (entries[1].project.title, "Older");
    EXPECT_EQ (entries[0].packageFolder, packageOf (newer));
    EXPECT_EQ (entries[0].journalFile, journalOf (newer));
    EXPECT_EQ (entries[0].project.tempoBpm, std::optional<double> (100.0));

    // A saved file that cannot be read does not hide the journal; after Discard the older one is next.
    packageOf (older).getChildFile ("project.json").replaceWithText ("{ damaged");
    deleteRecoveryJournal (root(), newer.projectId);
    // Discarding takes the half-written .part file along with the journal.
    EXPECT_FALSE (recovery.getChildFile (newer.projectId + ".json.part").exists());
    const auto afterDiscard = scanRecoveryJournals (root());
    // With the saved project damaged there is nothing to compare with, so the journal stays on
    // offer instead of being dropped.
    ASSERT_EQ (afterDiscard.size(), 1u);
    EXPECT_EQ (afterDiscard[0].project.title, "Older");
    EXPECT_TRUE (scanRecoveryJournals (juce::File()).empty());
}

// Both files are read as bytes: a document followed by a NUL and more is unreadable, not the
// document alone. An unreadable journal is not offered; an unreadable saved project hides no journal.
TEST_F (RecoveryJournalTest, FilesWithNulOrStrayBytesAreUnreadable)
{
    // Works on raw bytes because text handling may end at the first NUL. An ASSERT in here leaves
    // the lambda only.
    const auto withTail = [] (const juce::File& file, const std::string& tail)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        bytes.append (tail.data(), tail.size());
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    };
    // The lengths are given because a std::string built from a plain literal stops at the first
    // NUL: 8 counts the NUL and the seven letters of "garbage". The last tail is the first byte of
    // a two-byte UTF-8 character without its second.
    const std::string tails[] = { std::string (1, '\0'), std::string ("\0garbage", 8), std::string ("\0{}", 3), "\xc3" };
    for (const auto& tail : tails)
    {
        // The journal itself.
        auto edited = savedProject ("Edited");
        edited.tempoBpm = 95.0;
        journal (edited, packageOf (edited));
        // The journal is offered while it is whole, so the empty scan further down is due to the
        // tail.
        ASSERT_EQ (scanRecoveryJournals (root()).size(), 1u);
        withTail (journalOf (edited), tail);
        EXPECT_TRUE (scanRecoveryJournals (root()).empty()) << tail.size();

        // The saved project that would show the journal holds nothing new.
        auto same = savedProject ("Same");
        journal (same, packageOf (same));
        // Equal to the saved project, so it is not offered until the saved file stops being
        // readable.
        EXPECT_TRUE (scanRecoveryJournals (root()).empty());
        withTail (packageOf (same).getChildFile ("project.json"), tail);
        // The damaged journal of Edited still lies in the folder, so a single entry also shows
        // that it stays hidden.
        const auto entries = scanRecoveryJournals (root());
        ASSERT_EQ (entries.size(), 1u) << tail.size();
        EXPECT_EQ (entries[0].project.title, "Same");

        // Without this the journal of Same would still be offered in the next round, and the count
        // of 1 expected for Edited would be 2.
        root().deleteRecursively();
    }
}

TEST_F (RecoveryJournalTest, WriterFailuresKeepThePreviousJournal)
{
    auto project = savedProject ("Song");
    project.tempoBpm = 80.0;
    journal (project, packageOf (project));
    const auto previous = journalOf (project).loadFileAsString();
    const auto part = root().getChildFile ("recovery/" + project.projectId + ".json.part");
    // Makes the new text differ from the previous one, so a journal replaced in spite of the fault
    // would be noticed.
    project.tempoBpm = 81.0;

    struct Case
    {
        platform::FileStep step;
        const char* sentence;
    };
    for (auto c : { Case { platform::FileStep::write, "The recovery journal could not be written." },
                    Case { platform::FileStep::flush, "The recovery journal could not be written." },
                    Case { platform::FileStep::move, "The recovery journal could not be finalised." } })
    {
        // A leftover of an earlier write must be gone after the failure as well.
        part.replaceWithText ("stale part");
        platform::injectFileFault (c.step, platform::FileFault::ioError);
        juce::String error;
        EXPECT_FALSE (qvtest::succeeded (writeRecoveryJournal (root(), project, packageOf (project).getFullPathName()), error));
        EXPECT_EQ (error, c.sentence);
        EXPECT_FALSE (part.exists());
        EXPECT_EQ (part.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*.qvtmp"), 0) << c.sentence;
        EXPECT_EQ (journalOf (project).loadFileAsString(), previous);
    }

    juce::String error;
    EXPECT_FALSE (qvtest::succeeded (writeRecoveryJournal (juce::File(), project, {}), error));
    EXPECT_EQ (error, "No LAB folder for the recovery journal.");
    auto noId = project;
    // The id becomes part of a file name: recovery/../../escape.json would land beside the LAB
    // folder, so such an id is refused just like an empty one.
    for (const auto& id : { juce::String(), juce::String ("../../escape") })
    {
        noId.projectId = id;
        error.clear();
        EXPECT_FALSE (qvtest::succeeded (writeRecoveryJournal (root(), noId, {}), error));
        EXPECT_EQ (error, "No LAB folder for the recovery journal.");
    }
    (temp / "file-root").replaceWithText ("x");
    // A plain file stands where the root folder should be, so no recovery folder can be made under
    // it.
    EXPECT_FALSE (qvtest::succeeded (writeRecoveryJournal (temp / "file-root", project, {}), error));
    EXPECT_EQ (error, "The recovery folder could not be created.");
}
} // namespace
