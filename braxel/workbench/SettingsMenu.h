#pragma once

#include "braxel/workbench/WorkbenchState.h"
#include "visual/MenuEntry.h"

#include <functional>
#include <vector>

namespace marrowick
{
// The settings menu's entries in order. `darkTheme`: the dark appearance is on.
// `connectionVariables`: the environment variables in force that set the connection in place of
// the saved one (MW_LAUNCHER_PATH, MW_CLIENT_STATE_DIR); with any, no repair is offered, so the
// repair entry is off and a line under it says why.
std::vector<MenuEntry> settingsMenu (const SessionView& view, bool darkTheme, const juce::StringArray& connectionVariables = {});

// What a chosen entry asks the workspace to do.
struct SettingsAction
{
    enum class Kind
    {
        none,
        connect,
        openConnectionRecovery,
        chooseEngineFolder, // a folder chooser titled `text`
        changeLibrary,
        openFolder,         // `folder` in the system's file browser
        showDiagnostics,
        showRecoveryMenu,
        applyAppearance,    // deferred, persisted; `darkTheme`
        showQuickStart      // see requestQuickStart
    };

    Kind kind = Kind::none;
    juce::String text;
    juce::File folder;
    bool darkTheme = false;

    bool operator== (const SettingsAction&) const = default;
};

struct SettingsContext
{
    const SessionView& view;
    bool sessionExists = true;
    // The engine setup allows choosing another engine folder now.
    bool canChangeEngineSetup = true;
    juce::File libraryFolder;
    // Whether a path is a folder; the caller answers it (tests with their own answers).
    std::function<bool (const juce::File&)> isFolder;
};

// The entries whose action looks at folders on the disk ("Open Library folder", "Open session
// folder"): their action is decided away from the message thread.
bool settingsEntryReadsFolders (int result);

// The action for the menu's result; any other result (the menu dismissed) gives none.
SettingsAction settingsMenuAction (int result, const SettingsContext& context);

// The quick-start entry: the card counts as not completed and asked for, so it shows again in PLAY.
void requestQuickStart (QuickStartFlags& flags);
} // namespace marrowick
