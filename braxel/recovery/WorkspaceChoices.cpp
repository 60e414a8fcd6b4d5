/*
 * Turns chosen or derived folders into repair candidates and works out where the folder choosers
 * start. The candidate builders share one helper that fills in the fields; they neither create
 * folders nor check that the paths exist. Where a chooser prefers a saved location, it falls back
 * when that is no longer a folder.
 */
#include "braxel/recovery/WorkspaceChoices.h"

#include "platform/PathRules.h"

namespace marrowick
{
namespace
{
RepairCandidate candidate (const juce::File& state, const juce::File& library, const SavedConnection& saved,
                           const char* label, bool createsNew)
{
    RepairCandidate c;
    c.stateDirectory = state;
    c.libraryRoot = library;
    // The launcher is taken over only from a valid saved connection; otherwise the path stays
    // empty.
    c.launcherPath = saved.valid ? saved.launcherPath : juce::File();
    c.label = label;
    c.createsNewWorkspace = createsNew;
    return c;
}

// An empty path or an empty predicate counts as no folder, and the predicate is not called then.
bool folderAt (const IsFolder& isFolder, const juce::File& f) { return f != juce::File() && isFolder && isFolder (f); }
} // namespace

RepairCandidate automaticWorkspaceCandidate (const juce::File& base, const juce::Uuid& id, const SavedConnection& saved)
{
    const auto state = base.getChildFile ("QUORVANE-Workspace-" + id.toString());
    return candidate (state, state.getChildFile ("Library"), saved, workspace_choice_labels::automatic, true);
}

RepairCandidate newWorkspaceCandidate (const juce::File& state, const SavedConnection& saved)
{
    return candidate (state, state.getChildFile ("Library"), saved, workspace_choice_labels::inChosenParent, true);
}

RepairCandidate existingWorkspaceCandidate (const juce::File& state, const juce::File& library, const SavedConnection& saved)
{
    return candidate (state, library, saved, workspace_choice_labels::existing, false);
}

juce::File firstFreeWorkspaceFolder (const juce::File& parent)
{
    const juce::String name ("QUORVANE Workspace");
    auto folder = parent.getChildFile (name);
    // The bare name counts as the first, so numbering starts at 2: with the bare name and 2 taken,
    // the result ends in 3. Nothing is created, so the name is free only as of this check.
    for (int n = 2; folder.exists(); ++n)
        folder = parent.getChildFile (name + juce::String (n));
    return folder;
}

juce::File localWorkspaceBase (const juce::String& localAppData)
{
    return platform::isAbsolutePathText (localAppData) ? juce::File (localAppData) : juce::File();
}

FolderChooserRequest originalStateChooser (const SavedConnection& saved, const juce::File& documents, const IsFolder& isFolder)
{
    return { "Choose your original QUORVANE state folder", folderAt (isFolder, saved.stateDirectory) ? saved.stateDirectory : documents };
}

FolderChooserRequest originalLibraryChooser (const SavedConnection& saved, const juce::File& stateFolder, const IsFolder& isFolder)
{
    // Tries the saved Library, then Library inside the state folder, then the state folder itself,
    // which is returned without a check.
    const auto proposed = folderAt (isFolder, saved.libraryRoot) ? saved.libraryRoot : stateFolder.getChildFile ("Library");
    return { "Choose the original local QUORVANE Library (not the ORVEX engine folder)",
             folderAt (isFolder, proposed) ? proposed : stateFolder };
}

FolderChooserRequest newWorkspaceParentChooser (const juce::File& documents)
{
    return { "Choose a parent folder for a NEW local QUORVANE workspace", documents };
}

FolderChooserRequest engineFolderChooser() { return { "Locate the ORVEX Engine & Models installation folder", {} }; }
} // namespace marrowick
