/*
 * Checks how a LAB workspace gets its project folder, remembers it and reopens it at the next
 * start, with a fake workspace in place of the real page. The tests point MW_LAB_ROOT into a
 * temporary folder, call ensureProjectFolder, rememberLastProject or restoreLastProject, and read
 * what the fake recorded: statuses, opened folders, new projects, alerts. A first run and the next
 * start share nothing but the disk, that is lab-state.json, the package and the journal, so the
 * restore tests use a second fake. Posted and background work waits in the fake until a test runs
 * it.
 */
#include "FakeLabWorkspace.h"
#include "core/JsonText.h"
#include "model/ProjectPackage.h"
#include "model/RecoveryJournal.h"
#include "lab/WorkspacePackageSteps.h"
#include "platform/FileFaults.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include "support/FileFaultTest.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

using namespace marrowick;
using namespace marrowick::lab;

namespace
{
class WorkspacePackageStepsTest : public qvtest::FileFaultTest
{
protected:
    // Only names the folder. Tests that write into it without calling ensureProjectFolder first
    // have to create it themselves.
    juce::File root() const { return temp / "LAB"; }
    juce::File labState() const { return root().getChildFile ("lab-state.json"); }

    // Declaration order matters: environment's initializer calls root(), which reads temp, and the
    // variable has to be set before any step looks for the LAB root. Destruction runs the other
    // way, so the folder goes last.
    qvtest::TempDir temp;
    qvtest::ScopedEnvironment environment { "MW_LAB_ROOT", root().getFullPathName().toRawUTF8() };
    qvtest::FakeLabWorkspace workspace;
};

TEST_F (WorkspacePackageStepsTest, FirstSaveCreatesAndRemembersThePackage)
{
    workspace.current = newProject ("Drum loop", 44100);
    ASSERT_TRUE (ensureProjectFolder (workspace));
    EXPECT_EQ (workspace.folder, root().getChildFile ("Drum loop.kestrap"));
    EXPECT_TRUE (workspace.folder.isDirectory());
    EXPECT_TRUE (workspace.statuses.empty());

    const auto text = labState().loadFileAsString();
    EXPECT_TRUE (text.contains ("\r\n"));
    juce::var state;
    juce::String error;
    // Parsed, not compared as text, so key order, spacing and escaped characters in the path do
    // not matter.
    ASSERT_TRUE (qvtest::succeeded (parseJsonText (text), state, error));
    EXPECT_EQ (state["schema"].toString(), "marrowick.lab_state.v1");
    EXPECT_EQ (state["lastProject"].toString(), workspace.folder.getFullPathName());

    // Later saves keep the folder, even after a rename.
    workspace.current.title = "Renamed";
    EXPECT_TRUE (ensureProjectFolder (workspace));
    EXPECT_EQ (workspace.folder.getFileName(), "Drum loop.kestrap");
}

TEST_F (WorkspacePackageStepsTest, FolderFailuresAreReported)
{
    {
        // The inner block ends this override before the next one begins.
        qvtest::ScopedEnvironment relative ("MW_LAB_ROOT", "relative/LAB");
        EXPECT_FALSE (ensureProjectFolder (workspace));
        ASSERT_EQ (workspace.statuses.size(), 1u);
        EXPECT_EQ (workspace.statuses[0].sentence, "The saved project folder is invalid. Check the folder location.");
        EXPECT_EQ (workspace.statuses[0].kind, StatusKind::error);
    }
    (temp / "not-a-folder").replaceWithText ("x");
    // A plain file stands where the parent of LAB would have to be, so the path is well formed but
    // the directory cannot be created. This reaches the second message, which names the folder
    // that was tried.
    qvtest::ScopedEnvironment blocked ("MW_LAB_ROOT", (temp / "not-a-folder/LAB").getFullPathName().toRawUTF8());
    EXPECT_FALSE (ensureProjectFolder (workspace));
    EXPECT_EQ (workspace.statuses.back().sentence, "Could not create a LAB project folder in " + (temp / "not-a-folder/LAB").getFullPathName());
    // Neither failure leaves a half-chosen folder behind.
    EXPECT_EQ (workspace.folder, juce::File());
}

TEST_F (WorkspacePackageStepsTest, RememberingFailsWithoutLosingTheOldState)
{
    root().createDirectory();
    labState().replaceWithText ("old state");
    // Just a path: the package itself is never created here.
    workspace.folder = root().getChildFile ("Song.kestrap");
    // Armed only once the old state is in place. Because the move is the step that fails, the old
    // file survives only if the new content is written under another name first.
    platform::injectFileFault (platform::FileStep::move, platform::FileFault::ioError);
    rememberLastProject (workspace);
    EXPECT_EQ (workspace.statuses.back().sentence, "Could not remember the last project. Saved project remains in its folder.");
    EXPECT_EQ (labState().loadFileAsString(), "old state");
    // The one file is lab-state.json, so the failed attempt has also removed its temporary file.
    EXPECT_EQ (root().getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (WorkspacePackageStepsTest, RestoreOpensTheRememberedProject)
{
    workspace.current = newProject ("Song", 48000);
    // Has to come before saveToPackage: it chooses workspace.folder and writes the state file that
    // the restore below reads.
    ASSERT_TRUE (ensureProjectFolder (workspace));
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (saveToPackage (workspace.current, workspace.folder), error));
    const auto package = workspace.folder;

    qvtest::FakeLabWorkspace fresh;
    restoreLastProject (fresh, fresh.reference());
    ASSERT_EQ (fresh.opened.size(), 1u);
    EXPECT_EQ (fresh.opened[0], package);
    EXPECT_EQ (fresh.current.title, "Song");
    EXPECT_EQ (fresh.newProjects, 0);
    EXPECT_TRUE (fresh.statuses.empty());
    // The one posted item is the recovery check, which must wait until the start is over.
    EXPECT_EQ (fresh.posted.size(), 1u);
}

TEST_F (WorkspacePackageStepsTest, RestoreStartsUntitledWhenTheRememberedProjectIsUnusable)
{
    struct Case
    {
        const char* what;
        std::string state; // the bytes of lab-state.json; empty: no file
        bool complains;
    };
    // A project that would open, so only the state file's own bytes make it unusable.
    workspace.current = newProject ("Song", 48000);
    ASSERT_TRUE (ensureProjectFolder (workspace));
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (saveToPackage (workspace.current, workspace.folder), error)) << error;
    const auto song = "{\"schema\": \"marrowick.lab_state.v1\", \"lastProject\": \"" + workspace.folder.getFullPathName().toStdString() + "\"}";
    // Lets a case put odd bytes inside the schema value while lastProject still names a project
    // that opens.
    const auto songWithSchema = [&] (const std::string& schema)
    { return "{\"schema\": \"" + schema + "\", \"lastProject\": \"" + workspace.folder.getFullPathName().toStdString() + "\"}"; };
    root().getChildFile ("Empty.kestrap").createDirectory();
    // The NUL case gives its length, 8, for the NUL and the seven letters of "garbage"; without it
    // the string would end at the NUL and the case would equal the good state.
    for (const auto& c : { Case { "no state file", {}, false },
                           Case { "folder without project.json",
                                  "{\"schema\": \"marrowick.lab_state.v1\", \"lastProject\": \"" + root().getChildFile ("Empty.kestrap").getFullPathName().toStdString() + "\"}", true },
                           Case { "relative path", R"({"lastProject": "Empty.kestrap"})", true },
                           Case { "damaged", "{ not json", true },
                           // Bytes that are not text, around a state that names the project above.
                           Case { "NUL after the state", song + std::string ("\0garbage", 8), true },
                           Case { "stray 0xff byte", songWithSchema ("marrowick.lab_state.v1 \xff\xa9"), true } })
    {
        // ensureProjectFolder has already written a state file. If it stayed, the "no state file"
        // case would open the song.
        labState().deleteFile();
        if (! c.state.empty())
        {
            root().createDirectory();
            // Written as raw data with its size, so that the NUL and the invalid UTF-8 bytes reach
            // the disk unchanged.
            ASSERT_TRUE (labState().replaceWithData (c.state.data(), c.state.size()));
        }
        qvtest::FakeLabWorkspace fresh;
        restoreLastProject (fresh, fresh.reference());
        EXPECT_EQ (fresh.newProjects, 1) << c.what;
        EXPECT_EQ (fresh.current.title, "Untitled");
        EXPECT_EQ (fresh.current.projectSampleRate, 44100);
        EXPECT_TRUE (fresh.opened.empty());
        // A missing state file is an ordinary first start and stays silent; a file that is there
        // but leads to no project is reported once.
        if (c.complains)
        {
            ASSERT_EQ (fresh.statuses.size(), 1u) << c.what;
            EXPECT_EQ (fresh.statuses[0].sentence,
                       "Last LAB project is unavailable or its connection is damaged. Locate the original project; nothing was replaced.");
        }
        else
        {
            EXPECT_TRUE (fresh.statuses.empty()) << c.what;
        }
        if (! c.state.empty())
        {
            // Compared byte for byte: a refused state file must not be rewritten, as the message
            // promises.
            juce::MemoryBlock onDisk;
            ASSERT_TRUE (labState().loadFileAsData (onDisk));
            EXPECT_EQ (onDisk, juce::MemoryBlock (c.state.data(), c.state.size())) << c.what;
        }
    }
    // The same state without the stray bytes opens the project.
    labState().replaceWithText (song);
    qvtest::FakeLabWorkspace fresh;
    restoreLastProject (fresh, fresh.reference());
    EXPECT_EQ (fresh.opened.size(), 1u);
}

TEST_F (WorkspacePackageStepsTest, StartRemovesStagingFoldersLeftByAKilledProgram)
{
    // The remembered project lives outside the LAB root; stages are left beside both.
    const auto elsewhere = root().getSiblingFile ("Elsewhere");
    ASSERT_TRUE (elsewhere.getChildFile ("Song.kestrap").createDirectory());
    workspace.current = newProject ("Song", 48000);
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (saveToPackage (workspace.current, elsewhere.getChildFile ("Song.kestrap")), error)) << error;
    // Set by hand because ensureProjectFolder would choose a folder inside the LAB root.
    workspace.folder = elsewhere.getChildFile ("Song.kestrap");
    ASSERT_TRUE (root().createDirectory());
    rememberLastProject (workspace);
    const auto staleInRoot = root().getChildFile (".mw-stage-" + juce::Uuid().toString());
    const auto staleBesideProject = elsewhere.getChildFile (".mw-stage-" + juce::Uuid().toString());
    // Each stage holds a nested file, so removing it has to be recursive.
    for (const auto& stale : { staleInRoot, staleBesideProject })
        ASSERT_TRUE (stale.getChildFile ("cache/pt/left.wav").create());

    qvtest::FakeLabWorkspace fresh;
    restoreLastProject (fresh, fresh.reference());
    EXPECT_TRUE (staleInRoot.isDirectory());  // not on the message thread
    // One job cleans both places, the LAB root and the folder that holds the project.
    ASSERT_EQ (fresh.background.size(), 1u);
    fresh.runBackground();
    EXPECT_FALSE (staleInRoot.exists());
    EXPECT_FALSE (staleBesideProject.exists());
    EXPECT_TRUE (elsewhere.getChildFile ("Song.kestrap/project.json").existsAsFile());
    EXPECT_EQ (fresh.opened.size(), 1u);
}

TEST_F (WorkspacePackageStepsTest, RecoveryCheckRunsAfterStartOnlyWhileTheWorkspaceLives)
{
    // An unsaved edit left in a journal.
    workspace.current = newProject ("Song", 48000);
    ASSERT_TRUE (ensureProjectFolder (workspace));
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (saveToPackage (workspace.current, workspace.folder), error));
    // Edits a copy, so the package keeps the saved tempo and only the journal has 140.
    auto edited = workspace.current;
    edited.tempoBpm = 140.0;
    ASSERT_TRUE (qvtest::succeeded (writeRecoveryJournal (root(), edited, workspace.folder.getFullPathName()), error));

    qvtest::FakeLabWorkspace fresh;
    restoreLastProject (fresh, fresh.reference());
    EXPECT_TRUE (fresh.alerts.empty()); // not before construction has finished
    fresh.runPosted();
    ASSERT_EQ (fresh.alerts.size(), 1u);
    EXPECT_TRUE (fresh.alerts[0].message.startsWith ("\"Song\" has changes from "));

    // On the heap, so that it can be destroyed while its posted work is still waiting.
    auto gone = std::make_unique<qvtest::FakeLabWorkspace>();
    restoreLastProject (*gone, gone->reference());
    // Copied out first, since the fake's own list dies with it. The work may touch the workspace
    // only after finding through the reference that it still lives.
    auto posted = gone->posted;
    gone.reset();
    for (auto& work : posted)
        work(); // does nothing: the workspace is gone
}
} // namespace
