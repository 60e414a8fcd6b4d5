/*
 * Checks how a workspace is proposed to the user: the candidates built from a saved connection,
 * the first free folder name, the base folder for local workspaces and the starting points of the
 * folder choosers. Most cases use made-up paths, and folderSet stands in for the disk where a
 * chooser asks whether a folder exists. Only the test for free names works in a real temporary
 * folder, since it has to find existing entries.
 */
#include "braxel/recovery/WorkspaceChoices.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
// The paths are filled in even when the connection is invalid, so a candidate that copies the
// launcher without looking at the flag is caught.
SavedConnection savedWith (bool valid)
{
    SavedConnection s;
    s.valid = valid;
    s.launcherPath = juce::File ("/opt/orvex/launcher/launcher.exe");
    s.stateDirectory = juce::File ("/saved/state");
    s.libraryRoot = juce::File ("/saved/library");
    return s;
}

// Answers yes only for the listed folders. The list is captured by value, so the returned function
// stays usable after the argument is gone.
IsFolder folderSet (std::vector<juce::File> folders)
{
    return [folders] (const juce::File& f) { return std::find (folders.begin(), folders.end(), f) != folders.end(); };
}
} // namespace

TEST (WorkspaceChoices, TheThreeCandidatesTakeTheLauncherOnlyFromAValidConnection)
{
    const juce::Uuid id;
    for (bool valid : { true, false })
    {
        const auto saved = savedWith (valid);
        // An invalid connection must give an empty launcher path, not the stale one. All three
        // kinds of candidate are held to this.
        const auto launcher = valid ? saved.launcherPath : juce::File();

        const auto automatic = automaticWorkspaceCandidate (juce::File ("/local"), id, saved);
        EXPECT_EQ (automatic.stateDirectory.getFullPathName(), "/local/QUORVANE-Workspace-" + id.toString());
        EXPECT_TRUE (automatic.stateDirectory.getFileName().fromFirstOccurrenceOf ("QUORVANE-Workspace-", false, false)
                         .containsOnly ("0123456789abcdef"));
        // The prefix has 19 characters and the id 32 hexadecimal digits without dashes, so the
        // folder name is 51 long.
        EXPECT_EQ (automatic.stateDirectory.getFileName().length(), 19 + 32);
        EXPECT_EQ (automatic.libraryRoot, automatic.stateDirectory.getChildFile ("Library"));
        EXPECT_EQ (automatic.label, "New local workspace");
        EXPECT_TRUE (automatic.createsNewWorkspace);
        EXPECT_EQ (automatic.launcherPath, launcher);

        const auto inParent = newWorkspaceCandidate (juce::File ("/p/QUORVANE Workspace3"), saved);
        EXPECT_EQ (inParent.libraryRoot.getFullPathName(), "/p/QUORVANE Workspace3/Library");
        EXPECT_EQ (inParent.label, "NEW local workspace");
        EXPECT_TRUE (inParent.createsNewWorkspace);
        EXPECT_EQ (inParent.launcherPath, launcher);

        const auto existing = existingWorkspaceCandidate (juce::File ("/a"), juce::File ("/b"), saved);
        EXPECT_EQ (existing.stateDirectory, juce::File ("/a"));
        EXPECT_EQ (existing.libraryRoot, juce::File ("/b"));
        EXPECT_EQ (existing.label, "Existing workspace selected");
        EXPECT_FALSE (existing.createsNewWorkspace);
        EXPECT_EQ (existing.launcherPath, launcher);
        for (const auto* c : { &automatic, &inParent, &existing })
        {
            // These stay empty in a fresh candidate, whichever function built it.
            EXPECT_EQ (c->runtimeFile, juce::File());
            EXPECT_TRUE (c->detail.isEmpty());
        }
    }
    // A default juce::Uuid is random, so two automatic workspaces get different folders even with
    // the same base and the same connection.
    EXPECT_NE (automaticWorkspaceCandidate ({}, juce::Uuid(), {}).stateDirectory,
               automaticWorkspaceCandidate ({}, juce::Uuid(), {}).stateDirectory);
}

TEST (WorkspaceChoices, FirstFreeWorkspaceNameCountsOnWithoutSpace)
{
    qvtest::TempDir parent;
    EXPECT_EQ (firstFreeWorkspaceFolder (parent.file()), parent / "QUORVANE Workspace");
    ASSERT_TRUE ((parent / "QUORVANE Workspace").createDirectory());
    // The count goes from the bare name straight to 2, and a plain file blocks a name as much as a
    // folder does, so the next free one is 3.
    ASSERT_TRUE ((parent / "QUORVANE Workspace2").replaceWithText ("a file counts too"));
    EXPECT_EQ (firstFreeWorkspaceFolder (parent.file()), parent / "QUORVANE Workspace3");
    EXPECT_FALSE ((parent / "QUORVANE Workspace3").exists()) << "nothing is created";
}

TEST (WorkspaceChoices, LocalBaseOnlyFromAnAbsolutePath)
{
    EXPECT_EQ (localWorkspaceBase ("/home/u/.local/share"), juce::File ("/home/u/.local/share"));
    // Rejected values give an empty File rather than a guess: a relative path would depend on the
    // current directory, and "~" is not expanded. The drive letter case holds where absolute paths
    // begin with a slash.
    for (const char* value : { "", "relative/share", "~/share", "C:\\Users" })
        EXPECT_EQ (localWorkspaceBase (value), juce::File()) << value;
}

TEST (WorkspaceChoices, ChoosersStartWhereTheSavedFoldersStillAre)
{
    const juce::File documents ("/home/u/Documents"), state ("/chosen/state");
    const auto saved = savedWith (true);

    EXPECT_EQ (originalStateChooser (saved, documents, folderSet ({ saved.stateDirectory })),
               (FolderChooserRequest { "Choose your original QUORVANE state folder", saved.stateDirectory }));
    // With no folder left on disk the saved state folder is dropped and the chooser opens in the
    // documents folder.
    EXPECT_EQ (originalStateChooser (saved, documents, folderSet ({})).initialFolder, documents);

    const juce::String libraryTitle = "Choose the original local QUORVANE Library (not the ORVEX engine folder)";
    struct Case
    {
        const char* name;
        std::vector<juce::File> existing;
        juce::File start;
    } const cases[] = {
        { "saved Library exists", { saved.libraryRoot, state.getChildFile ("Library") }, saved.libraryRoot },
        { "the state folder's Library", { state.getChildFile ("Library") }, state.getChildFile ("Library") },
        { "neither: the state folder", {}, state },
    };
    // The first case has both folders present, which fixes their order: the saved Library wins
    // over the one in the state folder. In the last case the state folder is used although the
    // lookup does not know it, so that fallback is not checked for existence.
    for (const auto& k : cases)
        EXPECT_EQ (originalLibraryChooser (saved, state, folderSet (k.existing)), (FolderChooserRequest { libraryTitle, k.start })) << k.name;

    EXPECT_EQ (newWorkspaceParentChooser (documents),
               (FolderChooserRequest { "Choose a parent folder for a NEW local QUORVANE workspace", documents }));
    // No starting folder is suggested here, so the request carries an empty File.
    EXPECT_EQ (engineFolderChooser(), (FolderChooserRequest { "Locate the ORVEX Engine & Models installation folder", {} }));
}
