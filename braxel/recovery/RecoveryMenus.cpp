/*
 * Builds the two recovery menus as plain entry lists, without showing them or touching the disk.
 * List entries are numbered from 1 in list order, and the flows turn the number back into an
 * index, so both sides must use the same list.
 */
#include "braxel/recovery/RecoveryMenus.h"

namespace marrowick
{
namespace
{
MenuEntry item (int id, const juce::String& text, bool enabled = true) { return { id, text, enabled, false, {} }; }
} // namespace

std::vector<MenuEntry> repairMenu (const std::vector<RepairCandidate>& candidates)
{
    namespace ids = repair_menu_ids;
    std::vector<MenuEntry> menu;
    for (size_t i = 0; i < candidates.size(); ++i)
        menu.push_back (item ((int) i + 1, candidates[i].label + " - " + candidates[i].stateDirectory.getFullPathName()));
    if (! candidates.empty())
        menu.push_back (MenuEntry());
    menu.push_back (item (ids::locateLibrary, "Locate / choose Library..."));
    menu.push_back (item (ids::chooseExisting, "Choose existing state and Library folders..."));
    menu.push_back (item (ids::createAutomatically, "Create folder automatically..."));
    menu.push_back (item (ids::chooseNewParent, "Choose a different new folder..."));
    menu.push_back (item (ids::diagnostics, "Diagnostics..."));
    return menu;
}

std::vector<MenuEntry> engineFolderMenu (const std::vector<KnownEngineFolder>& folders)
{
    std::vector<MenuEntry> menu;
    for (size_t i = 0; i < folders.size(); ++i)
    {
        const auto path = folders[i].folder.getFullPathName();
        // A missing folder stays in the list, disabled, so the numbering holds: if folders[0] is
        // missing, folders[1] still answers 2.
        menu.push_back (item ((int) i + 1, folders[i].exists ? path : path + " - ENGINE_FOLDER_MISSING", folders[i].exists));
    }
    menu.push_back (item (engine_folder_menu_ids::locate, "Locate installed ORVEX folder..."));
    menu.push_back (item (engine_folder_menu_ids::diagnostics, "Diagnostics..."));
    return menu;
}
} // namespace marrowick
