#pragma once

#include "braxel/recovery/RecoveryAlerts.h"
#include "braxel/recovery/WorkspaceChoices.h"
#include "braxel/workbench/SettingsMenu.h"

#include <functional>
#include <vector>

namespace marrowick
{
// The file work the setup flows need, called only away from the message thread. The defaults look
// at this machine (the runtime connection file beside the executable, the usual places); tests
// answer with their own.
struct RecoveryProbes
{
    // The runtime connection file's fingerprint: "missing", "sha256:..." or empty (unsafe to read).
    std::function<juce::String()> fingerprint;
    std::function<std::vector<RepairCandidate>()> candidates;
    std::function<SavedConnection()> savedConnection;
    // The known installation folders for a hint, in order.
    std::function<juce::Array<juce::File> (const juce::File& hint)> engineFolders;
    IsFolder isFolder;
    std::function<juce::File()> documents;
    std::function<juce::File (const juce::File& parent)> freeWorkspaceFolder;

    static RecoveryProbes ofThisMachine();
};

// The services the setup flows use besides their host: the styled alert, the pop-up menu, the one
// folder chooser, the shell, the background thread, the message queue and the environment. Tests
// answer every one of them.
struct RecoveryServices
{
    using Job = std::function<void()>;

    std::function<void (const AlertSpec&, std::function<void (int)>)> showAlert;
    std::function<void (const std::vector<MenuEntry>&, std::function<void (int)>)> showMenu;
    // Opens the folder chooser (replacing any earlier one); the answer is empty when it was cancelled.
    std::function<void (const FolderChooserRequest&, std::function<void (const juce::File&)>)> chooseFolder;
    // Asks the shell to open a folder in the system's file browser.
    std::function<void (const juce::File&)> openFolder;
    std::function<void (Job)> runInBackground;
    std::function<void (Job)> post;
    std::function<juce::String (const char* name)> environment;
    RecoveryProbes probes;

    // The real ones on a workspace component: alerts belong to `owner`, menus open at the component
    // `menuAnchor` answers (the owner when it answers nothing) in `style`, one native folder chooser
    // at a time, file work through `runInBackground`.
    static RecoveryServices forComponent (juce::Component& owner, std::function<juce::Component*()> menuAnchor,
                                          juce::LookAndFeel& style, std::function<void (Job)> runInBackground);
};
} // namespace marrowick
