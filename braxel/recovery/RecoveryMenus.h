#pragma once

#include "braxel/workbench/SettingsMenu.h"
#include "engine/RuntimeConnection.h"

#include <vector>

namespace marrowick
{
namespace repair_menu_ids
{
inline constexpr int locateLibrary = 99;
inline constexpr int chooseExisting = 100;
inline constexpr int createAutomatically = 101;
inline constexpr int diagnostics = 102;
inline constexpr int chooseNewParent = 103;
} // namespace repair_menu_ids

namespace engine_folder_menu_ids
{
inline constexpr int locate = 100;
inline constexpr int diagnostics = 101;
} // namespace engine_folder_menu_ids

// The repair menu: one item per candidate (ids 1 to n, "label - state folder"), a separator when
// there is any, then the five fixed items.
std::vector<MenuEntry> repairMenu (const std::vector<RepairCandidate>& candidates);

// A known installation folder and whether it is an existing folder.
struct KnownEngineFolder
{
    juce::File folder;
    bool exists = false;

    bool operator== (const KnownEngineFolder&) const = default;
};

// The engine folder menu: one item per folder (ids 1 to n; a missing one disabled and marked
// "ENGINE_FOLDER_MISSING"), then "Locate installed ORVEX folder..." and "Diagnostics...".
std::vector<MenuEntry> engineFolderMenu (const std::vector<KnownEngineFolder>& folders);
} // namespace marrowick
