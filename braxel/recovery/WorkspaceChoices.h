#pragma once

#include "engine/RuntimeConnection.h"

#include <functional>

namespace marrowick
{
// The workspaces the folder choosers lead to, and where those choosers start. Functions that take
// `isFolder` or look at the disk do file work: call them away from the message thread.

using IsFolder = std::function<bool (const juce::File&)>;

namespace workspace_choice_labels
{
inline constexpr const char* automatic = "New local workspace";
inline constexpr const char* inChosenParent = "NEW local workspace";
inline constexpr const char* existing = "Existing workspace selected";
} // namespace workspace_choice_labels

// A new workspace "QUORVANE-Workspace-<32 hexadecimal digits>" in `base`, its Library inside it.
RepairCandidate automaticWorkspaceCandidate (const juce::File& base, const juce::Uuid& id, const SavedConnection& saved);

// A new workspace at `stateDirectory` (chosen by firstFreeWorkspaceFolder), its Library inside it.
RepairCandidate newWorkspaceCandidate (const juce::File& stateDirectory, const SavedConnection& saved);

// The user's own state folder and Library, as chosen; the repair checks them.
RepairCandidate existingWorkspaceCandidate (const juce::File& stateDirectory, const juce::File& libraryRoot,
                                            const SavedConnection& saved);

// The first of "QUORVANE Workspace", "QUORVANE Workspace2", "QUORVANE Workspace3"... in `parent`
// that does not exist.
juce::File firstFreeWorkspaceFolder (const juce::File& parent);

// The base folder of an automatic new workspace: LOCALAPPDATA when it is an absolute path, else none.
juce::File localWorkspaceBase (const juce::String& localAppData);

// A folder chooser as a value: its title and the folder it starts in (none: the chooser's own).
struct FolderChooserRequest
{
    juce::String title;
    juce::File initialFolder;

    bool operator== (const FolderChooserRequest&) const = default;
};

FolderChooserRequest originalStateChooser (const SavedConnection& saved, const juce::File& documents, const IsFolder& isFolder);
FolderChooserRequest originalLibraryChooser (const SavedConnection& saved, const juce::File& stateFolder, const IsFolder& isFolder);
FolderChooserRequest newWorkspaceParentChooser (const juce::File& documents);
FolderChooserRequest engineFolderChooser();
} // namespace marrowick
