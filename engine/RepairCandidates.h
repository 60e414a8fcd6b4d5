#pragma once

#include "engine/RuntimeConnection.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace marrowick
{
// The workspaces the repair menu offers before any folder chooser: the saved connection when it
// still works, runtime connection files an installation of the application left in its usual
// places, and standalone workspace folders in the usual places. The repair checks every candidate
// again when it is chosen, so this is an offer, not a decision.

namespace repair_candidate_labels
{
inline constexpr const char* savedConnection = "Saved connection";
inline constexpr const char* installedConnection = "Installed QUORVANE connection";
inline constexpr const char* standaloneWorkspace = "Existing standalone workspace";
} // namespace repair_candidate_labels

// The registry key of the application installer's uninstall entry, whose "InstallLocation" names
// an installed copy of the application; the installer's identifier is a build setting.
juce::String installerUninstallKey();

// The installed runtime connection files: below LOCALAPPDATA, then in the installer's location;
// each path once.
juce::Array<juce::File> installedConnectionFiles();

// The usual places of a standalone workspace (Documents, LOCALAPPDATA, USERPROFILE's Documents and
// the OneDrive folders' Documents), each once; they need not exist.
juce::Array<juce::File> standaloneWorkspaceFolders();

// The candidates in offer order, each pair of state folder and Library once (the first one wins).
std::vector<RepairCandidate> buildRepairCandidates (const juce::File& runtimeFile,
                                                    const juce::Array<juce::File>& installedFiles,
                                                    const juce::Array<juce::File>& standaloneFolders);
} // namespace marrowick
