/*
 * Builds the settings menu and turns the id of the chosen entry into an action for the caller to
 * carry out. Both halves share one set of ids, and the action is worked out from the context given
 * at that time, so a state that changed while the menu was open still counts. Only the two folder
 * entries call the context's isFolder, and settingsEntryReadsFolders lets a caller recognise them
 * beforehand.
 */
#include "braxel/workbench/SettingsMenu.h"

namespace marrowick
{
namespace
{
// The ids start at 1 because a JUCE popup menu returns 0 when it is dismissed.
enum EntryId
{
    reconnectId = 1,
    openLibraryId = 2,
    openSessionsId = 3,
    quickStartId = 15,
    locateEngineId = 16,
    diagnosticsId = 17,
    repairId = 18,
    chooseLibraryId = 19,
    lightId = 20,
    darkId = 21
};

MenuEntry entry (int id, const juce::String& text, bool enabled = true, bool ticked = false)
{
    return { id, text, enabled, ticked, {} };
}

SettingsAction action (SettingsAction::Kind kind)
{
    SettingsAction a;
    a.kind = kind;
    return a;
}
} // namespace

std::vector<MenuEntry> settingsMenu (const SessionView& view, bool darkTheme, const juce::StringArray& connectionVariables)
{
    // Id 0 is enough here, since this entry only holds the submenu and the choice comes back as
    // the Light or Dark id.
    MenuEntry appearance = entry (0, "Appearance");
    appearance.subMenu = { entry (lightId, "Light", true, ! darkTheme), entry (darkId, "Dark", true, darkTheme) };
    // A single connection variable turns the repair off, even when the saved state is blocked.
    const bool setByEnvironment = ! connectionVariables.isEmpty();
    std::vector<MenuEntry> entries { entry (reconnectId, "Reconnect sound engine"),
                                     entry (locateEngineId, "Locate ORVEX..."),
                                     entry (chooseLibraryId, "Locate / choose Library..."),
                                     entry (openLibraryId, "Open Library folder"),
                                     entry (openSessionsId, "Open session folder"),
                                     entry (diagnosticsId, "Diagnostics..."),
                                     entry (repairId, "Repair saved connection...", savedStateBlocked (view.connection) && ! setByEnvironment) };
    // The repair would do nothing at all: the line says so rather than leave the entry silent.
    if (setByEnvironment)
        entries.push_back (menuHeader ("Repair is off while " + connectionVariables.joinIntoString (" and ")
                                       + (connectionVariables.size() > 1 ? " are set" : " is set")));
    // Added after the optional repair line, so that this line stays directly below the Repair
    // entry.
    for (auto& rest : { MenuEntry(), appearance, MenuEntry(), entry (quickStartId, "Quick start / setup") })
        entries.push_back (rest);
    return entries;
}

bool settingsEntryReadsFolders (int result) { return result == openLibraryId || result == openSessionsId; }

SettingsAction settingsMenuAction (int result, const SettingsContext& c)
{
    using K = SettingsAction::Kind;
    const bool restartPending = c.view.connection.restartRequired;
    // Without an isFolder function no path counts as a folder, and the folder entries then do
    // nothing.
    const auto isFolder = [&c] (const juce::File& f) { return c.isFolder != nullptr && c.isFolder (f); };
    switch (result)
    {
        case reconnectId:
            // Connecting needs both an unblocked saved state and a session; if either is lacking,
            // the recovery opens instead.
            return action (! savedStateBlocked (c.view.connection) && c.sessionExists ? K::connect : K::openConnectionRecovery);
        case locateEngineId:
        {
            // Checked before the pending restart, so a caller that may not change the engine setup
            // gets no recovery prompt either.
            if (! c.canChangeEngineSetup)
                return {};
            if (restartPending)
                return action (K::openConnectionRecovery);
            auto a = action (K::chooseEngineFolder);
            a.text = "Locate the ORVEX Engine & Models installation folder";
            return a;
        }
        case chooseLibraryId: return action (K::changeLibrary);
        case openLibraryId:
        case openSessionsId:
        {
            const auto sessions = c.libraryFolder.getChildFile ("sessions");
            // The Library folder must exist for both entries; "sessions" is tested only when it is
            // the one to open.
            if (! isFolder (c.libraryFolder) || (result == openSessionsId && ! isFolder (sessions)))
                return {};
            auto a = action (K::openFolder);
            a.folder = result == openSessionsId ? sessions : c.libraryFolder;
            return a;
        }
        case diagnosticsId: return action (K::showDiagnostics);
        case repairId: return action (K::showRecoveryMenu);
        case lightId:
        case darkId:
        {
            auto a = action (K::applyAppearance);
            a.darkTheme = result == darkId;
            return a;
        }
        case quickStartId: return action (K::showQuickStart);
        // A dismissed menu or an unknown id ends here with a default action.
        default: return {};
    }
}

void requestQuickStart (QuickStartFlags& flags)
{
    // Clearing `completed` reopens a quick start that was already finished. Only memory changes:
    // `pending` and the marker file keep their state, and markQuickStartCompleted later clears the
    // request.
    flags.completed = false;
    flags.requested = true;
}
} // namespace marrowick
