#pragma once

#include "braxel/recovery/RecoveryServices.h"
#include "braxel/recovery/SetupCommand.h"
#include "braxel/recovery/SetupGuards.h"

namespace marrowick
{
// What the setup flows need of the workspace they run on.
class RecoveryHost
{
public:
    virtual ~RecoveryHost() = default;

    // The workspace's latest copy of the session's view.
    virtual const SessionView& sessionView() const = 0;
    virtual bool hasSession() const = 0;
    // Queues the command on the session (only called while hasSession() is true).
    virtual void sendSetupCommand (const SetupCommand& command) = 0;
    // A text on the workspace's current surface for `durationMs`.
    virtual void showStatusMessage (const juce::String& text, int durationMs) = 0;
    // The Diagnostics dialog; the flows ask only for its safe form.
    virtual void showDiagnostics (bool showLocalPaths) = 0;
};

// The connection-recovery and engine-location flows of the generation workspace: the guards, the
// "Recover saved connection" dialog, the repair menu, the workspace and Library choosers, the
// engine folder menu and chooser, the confirmations and the alerts that report their outcome.
// Each flow is a chain of asynchronous steps on the message thread; every step checks its guard
// again when it starts and ends quietly when it no longer holds. File checks and the candidate scan
// run in the background and post back. The flows never change files: they end in one command for
// the session. The workspace owns this object; a dialog, menu, chooser or posted step that answers
// after it is gone does nothing.
//
// Hosting: the workspace implements RecoveryHost, owns this object (built with the workspace,
// before any session view, with RecoveryServices::forComponent on itself and its Settings button),
// passes every new session view to sessionViewChanged after copying it, hands Settings menu actions
// to handleSettingsAction, and calls showConnectionRecovery where its engine button would connect
// while savedStateBlocked holds.
class ConnectionRecovery
{
public:
    ConnectionRecovery (RecoveryHost& host, RecoveryServices services);
    ~ConnectionRecovery();

    // The interlock flags; the workspace's own file choosers set `chooserOpen` here too.
    SetupInterlock& interlock() { return flags; }
    const SetupInterlock& interlock() const { return flags; }

    // The guard before any change of engine or folder setup: false when the change may not start
    // now, after the restart alert or the status message where one is due.
    bool guardSetupChange();
    bool canOfferConnectionRecovery() const;
    // The environment variables in force that set the connection instead of the saved one
    // (MW_CLIENT_STATE_DIR, MW_LAUNCHER_PATH): while any is set no recovery step is offered.
    juce::StringArray connectionVariables() const;

    // "Recover saved connection" (or "Restart QUORVANE"): the engine button and "Reconnect sound
    // engine" while the connection needs recovery.
    void showConnectionRecovery();
    // "Repair saved connection...", and "Repair connection" in the dialog.
    void showRepairMenu();
    // "Locate / choose Library...".
    void showLibraryChoice();
    // "Locate ORVEX...": chooser, confirmation, locate command.
    void locateEngineFolder();

    // Carries out a Settings menu action that belongs to setup; false for the others (appearance,
    // quick start), which the workspace does itself.
    bool handleSettingsAction (const SettingsAction& action);

    // Call after every new session view: a finished repair or locate shows its alert.
    void sessionViewChanged (const SessionView& view);

    // The steps of the chains, public so that each can be started on its own.
    void chooseOriginalStateFolder (const juce::String& fingerprint);
    void chooseOriginalLibrary (const juce::File& stateFolder, const juce::String& fingerprint);
    void createWorkspaceAutomatically (const juce::String& fingerprint);
    void chooseNewWorkspaceParent (const juce::String& fingerprint);
    void showEngineFolderMenu (const RepairCandidate& candidate, const juce::String& fingerprint);
    void chooseEngineFolderForRepair (const RepairCandidate& candidate, const juce::String& fingerprint);
    void confirmRepair (RepairRequest request);
    void confirmEngineRelocation (const juce::File& folder);

private:
    using Step = std::function<void (ConnectionRecovery&)>;

    SetupContext context() const;
    // Runs `work` in the background holding `setupDialogOpen`, then, back on the message thread and
    // only while this object exists, releases the flag and runs `then` with the result.
    template <typename Result>
    void afterFileWork (std::function<Result()> work, std::function<void (ConnectionRecovery&, Result)> then);
    // Posts a step to the message queue; it runs only while this object exists.
    void postStep (Step step);
    void alert (const AlertSpec& spec, std::function<void (ConnectionRecovery&, int)> then);
    void menu (const std::vector<MenuEntry>& entries, std::function<void (ConnectionRecovery&, int)> then);
    void chooser (const FolderChooserRequest& request, std::function<void (ConnectionRecovery&, const juce::File&)> then);
    void onRepairMenuResult (int result, const std::vector<RepairCandidate>& candidates, const juce::String& fingerprint);

    RecoveryHost& host;
    RecoveryServices services;
    SetupInterlock flags;
    juce::uint32 lastRepairCounter = 0;
    juce::uint32 lastLocateCounter = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ConnectionRecovery)
    JUCE_DECLARE_NON_COPYABLE (ConnectionRecovery)
};
} // namespace marrowick
