/*
 * Drives the repair of a saved connection and the relocation of the engine folder from user
 * answers to one session command. The ways to pick a workspace (a scanned candidate, existing
 * folders, an automatic folder, a new parent) meet in showEngineFolderMenu and go on to
 * confirmRepair. The fingerprint read at the start of a flow travels by value through each step
 * into the request, beside the chosen candidate. Steps share only the interlock flags, which a
 * step sets before it waits and clears before it acts on the answer. sessionViewChanged closes the
 * loop by reporting the outcome.
 */
#include "braxel/recovery/ConnectionRecovery.h"

#include "braxel/recovery/RecoveryMenus.h"
#include "engine/EngineFileChecks.h"

namespace marrowick
{
namespace
{
// Joins the three things a repair needs: the chosen workspace, the fingerprint read when the flow
// began and the engine folder. discardUnsavedChanges is only a starting value here; confirmRepair
// sets it from the session view.
RepairRequest requestFor (const RepairCandidate& candidate, const juce::String& fingerprint, const juce::File& engineFolder)
{
    RepairRequest r;
    // Assigns just the base part of the request, so the fields a RepairRequest adds are set one by
    // one below.
    static_cast<RepairCandidate&> (r) = candidate;
    r.expectedFingerprint = fingerprint;
    r.engineFolder = engineFolder;
    r.discardUnsavedChanges = false;
    return r;
}

// What showRepairMenu reads in one background pass. An empty fingerprint means the scan was
// skipped, so an empty candidate list then says nothing about what exists.
struct ScanResult
{
    juce::String fingerprint;
    std::vector<RepairCandidate> candidates;
};

// Both values come from one background pass, so the choice of the next chooser and the fingerprint
// handed to it belong together.
struct SavedWithFingerprint
{
    juce::String fingerprint;
    SavedConnection saved;
};

// The saved connection travels with the request because chooseOriginalLibrary needs it again once
// the user has picked a folder.
struct ChooserStart
{
    FolderChooserRequest request;
    SavedConnection saved;
};

// `usable` is true only when a base path could be formed and that path is an existing folder.
struct LocalBase
{
    bool usable = false;
    SavedConnection saved;
};

struct FreeFolder
{
    juce::File state;
    SavedConnection saved;
};
} // namespace

// The counters start at the host's present values, so an outcome counted before construction
// raises no alert. The host must therefore already be able to answer sessionView() here.
ConnectionRecovery::ConnectionRecovery (RecoveryHost& h, RecoveryServices s)
    : host (h), services (std::move (s)), lastRepairCounter (h.sessionView().repairCounter),
      lastLocateCounter (h.sessionView().locateCounter)
{
}

// Clearing the master reference makes each outstanding weak reference return null, which is what
// turns late answers into no-ops.
ConnectionRecovery::~ConnectionRecovery() { masterReference.clear(); }

// A variable that is set but empty counts as not set, and without an environment service the list
// is empty.
juce::StringArray ConnectionRecovery::connectionVariables() const
{
    juce::StringArray set;
    for (const char* name : { "MW_CLIENT_STATE_DIR", "MW_LAUNCHER_PATH" })
        if (services.environment && services.environment (name).isNotEmpty())
            set.add (name);
    return set;
}

// Built anew on each call, so a guard sees the flags and the session view as they are now. Keep no
// copy across an asynchronous step.
SetupContext ConnectionRecovery::context() const
{
    const auto set = connectionVariables();
    return { host.sessionView(), host.hasSession(), flags, set.contains ("MW_CLIENT_STATE_DIR"), set.contains ("MW_LAUNCHER_PATH") };
}

// The qualified name is needed: inside the class the plain name finds this member, which takes no
// argument.
bool ConnectionRecovery::canOfferConnectionRecovery() const { return marrowick::canOfferConnectionRecovery (context()); }

// `work` runs away from the message thread, so it must capture copies and not `this`; callers copy
// services.probes for that reason. The flag is set and cleared, not counted, so two overlapping
// calls would release it at the first answer.
template <typename Result>
void ConnectionRecovery::afterFileWork (std::function<Result()> work, std::function<void (ConnectionRecovery&, Result)> then)
{
    // Held while the files are read, so no other setup step starts over this one meanwhile.
    flags.setupDialogOpen = true;
    juce::WeakReference<ConnectionRecovery> weak (this);
    // `post` is copied into the closure so the background part needs nothing from this object,
    // which may be destroyed while the files are read. The weak reference is resolved only in the
    // posted part.
    services.runInBackground ([weak, post = services.post, work = std::move (work), then = std::move (then)] {
        // std::function needs a copyable closure; the shared pointer lets the closures be copied
        // while the result exists once and can still be moved into `then`.
        auto result = std::make_shared<Result> (work());
        post ([weak, then, result] {
            if (auto* self = weak.get())
            {
                // Cleared before `then` runs. The next step may open a menu that sets the flag
                // again, and clearing afterwards would drop that new hold.
                self->flags.setupDialogOpen = false;
                then (*self, std::move (*result));
            }
        });
    });
}

void ConnectionRecovery::postStep (Step step)
{
    juce::WeakReference<ConnectionRecovery> weak (this);
    services.post ([weak, step = std::move (step)] {
        if (auto* self = weak.get())
            step (*self);
    });
}

// Unlike menu and chooser this leaves the flags alone; a caller that must block other setup steps
// sets setupDialogOpen before and clears it in `then`. An empty `then` is allowed, for alerts that
// only inform.
void ConnectionRecovery::alert (const AlertSpec& spec, std::function<void (ConnectionRecovery&, int)> then)
{
    juce::WeakReference<ConnectionRecovery> weak (this);
    services.showAlert (spec, [weak, then = std::move (then)] (int result) {
        if (auto* self = weak.get(); self != nullptr && then)
            then (*self, result);
    });
}

// The flag is released only in the callback, so showMenu has to answer on dismissal too. `then`
// must be callable, as it is not tested here.
void ConnectionRecovery::menu (const std::vector<MenuEntry>& entries, std::function<void (ConnectionRecovery&, int)> then)
{
    flags.setupDialogOpen = true;
    juce::WeakReference<ConnectionRecovery> weak (this);
    services.showMenu (entries, [weak, then = std::move (then)] (int result) {
        if (auto* self = weak.get())
        {
            self->flags.setupDialogOpen = false;
            then (*self, result);
        }
    });
}

// Holds chooserOpen instead of setupDialogOpen, so the guards can tell the two apart. `then` also
// runs for an empty file, which callers treat as a cancelled choice.
void ConnectionRecovery::chooser (const FolderChooserRequest& request, std::function<void (ConnectionRecovery&, const juce::File&)> then)
{
    flags.chooserOpen = true;
    juce::WeakReference<ConnectionRecovery> weak (this);
    services.chooseFolder (request, [weak, then = std::move (then)] (const juce::File& chosen) {
        if (auto* self = weak.get())
        {
            self->flags.chooserOpen = false;
            then (*self, chosen);
        }
    });
}

bool ConnectionRecovery::guardSetupChange()
{
    switch (setupChangeGuard (context()))
    {
        case SetupGuard::refuse: return false;
        case SetupGuard::restartAlert: alert (restartAlert (host.sessionView()), {}); return false;
        case SetupGuard::finishJobStatus: host.showStatusMessage (setup_texts::finishJob, setup_texts::finishJobStatusMs); return false;
        case SetupGuard::allow: return true;
    }
    // Reached only by a value outside the enumeration, which is treated as a refusal.
    return false;
}

void ConnectionRecovery::showConnectionRecovery()
{
    if (! mayShowConnectionRecovery (context()))
        return;
    // Tested ahead of guardSetupChange, so a required restart gets its explanation whatever that
    // guard would answer.
    if (host.sessionView().connection.restartRequired)
    {
        alert (restartAlert (host.sessionView()), {});
        return;
    }
    if (! guardSetupChange())
        return;
    flags.setupDialogOpen = true;
    alert (recoverConnectionDialog (host.sessionView()), [] (ConnectionRecovery& self, int result) {
        // Released first, because showRepairMenu takes and releases the flag itself.
        self.flags.setupDialogOpen = false;
        // The session may have changed while the dialog was open, so connecting is checked again.
        // Cancel (0) matches neither branch and ends the flow.
        if (result == 1 && mayConnectNow (self.context()))
            self.host.sendSetupCommand (SetupCommand::connect());
        else if (result == 2)
            self.showRepairMenu();
    });
}

// Starts the repair chain: fingerprint and scan in the background, then the menu. This is one of
// two places where the fingerprint is read; showLibraryChoice is the other.
void ConnectionRecovery::showRepairMenu()
{
    if (! guardSetupChange() || ! canOfferConnectionRecovery())
        return;
    auto probes = services.probes;
    afterFileWork<ScanResult> (
        [probes] {
            ScanResult scan { probes.fingerprint(), {} };
            // A file that cannot be read safely never reaches the scan.
            if (scan.fingerprint.isNotEmpty())
                scan.candidates = probes.candidates();
            return scan;
        },
        [] (ConnectionRecovery& self, ScanResult scan) {
            if (! self.canOfferConnectionRecovery())
                return;
            if (scan.fingerprint.isEmpty())
            {
                self.alert (unreadableConnectionAlert(), [] (ConnectionRecovery& s, int result) {
                    if (result == 1)
                        s.host.showDiagnostics (false);
                });
                return;
            }
            // The list that built the menu is kept for its answer, so the number that comes back
            // indexes the same candidates the user saw.
            self.menu (repairMenu (scan.candidates), [scan] (ConnectionRecovery& s, int result) {
                s.onRepairMenuResult (result, scan.candidates, scan.fingerprint);
            });
        });
}

void ConnectionRecovery::onRepairMenuResult (int result, const std::vector<RepairCandidate>& candidates, const juce::String& fingerprint)
{
    namespace ids = repair_menu_ids;
    // Candidates are numbered from 1: with three of them, result 2 picks candidates[1] and result
    // 4 falls through to the fixed ids. As this range is tested first, the fixed ids must stay
    // above the longest possible list.
    if (result >= 1 && result <= (int) candidates.size())
        showEngineFolderMenu (candidates[(size_t) result - 1], fingerprint);
    else if (result == ids::locateLibrary)
        showLibraryChoice();
    else if (result == ids::chooseExisting)
        chooseOriginalStateFolder (fingerprint);
    else if (result == ids::createAutomatically)
        createWorkspaceAutomatically (fingerprint);
    else if (result == ids::diagnostics)
        host.showDiagnostics (false);
    else if (result == ids::chooseNewParent)
        chooseNewWorkspaceParent (fingerprint);
}

// Takes one of two paths. With a healthy connection it only offers to open the current Library;
// with a blocked one it joins the repair chain at the Library or the state folder chooser.
void ConnectionRecovery::showLibraryChoice()
{
    if (! guardSetupChange())
        return;
    auto probes = services.probes;
    if (! savedStateBlocked (host.sessionView().connection))
    {
        afterFileWork<SavedConnection> ([probes] { return probes.savedConnection(); },
                                        [] (ConnectionRecovery& self, SavedConnection saved) {
                                            self.alert (currentLibraryAlert(), [saved] (ConnectionRecovery& s, int result) {
                                                // Availability was read before the alert appeared.
                                                // Without an available Library or an openFolder
                                                // service, the first button just closes the alert.
                                                if (result == 1 && saved.libraryAvailable && s.services.openFolder)
                                                    s.services.openFolder (saved.libraryRoot);
                                            });
                                        });
        return;
    }
    if (! canOfferConnectionRecovery())
        return;
    afterFileWork<SavedWithFingerprint> (
        [probes] { return SavedWithFingerprint { probes.fingerprint(), probes.savedConnection() }; },
        [] (ConnectionRecovery& self, SavedWithFingerprint found) {
            if (! self.canOfferConnectionRecovery())
                return;
            if (found.fingerprint.isEmpty())
            {
                self.host.showDiagnostics (false);
                return;
            }
            const auto& saved = found.saved;
            // The state chooser is skipped only if the saved state folder can be used as it is. A
            // valid connection whose folder exists but is not writable still goes to
            // chooseOriginalStateFolder.
            if (saved.valid && saved.stateFolderAvailable && saved.stateFolderWritable)
                self.chooseOriginalLibrary (saved.stateDirectory, found.fingerprint);
            else
                self.chooseOriginalStateFolder (found.fingerprint);
        });
}

void ConnectionRecovery::chooseOriginalStateFolder (const juce::String& fingerprint)
{
    if (! canOfferConnectionRecovery())
        return;
    auto probes = services.probes;
    afterFileWork<ChooserStart> (
        [probes] {
            auto saved = probes.savedConnection();
            // The request is built in the background because choosing its starting folder may ask
            // probes.isFolder about paths on disk.
            return ChooserStart { originalStateChooser (saved, probes.documents(), probes.isFolder), saved };
        },
        [fingerprint] (ConnectionRecovery& self, ChooserStart start) {
            if (! self.canOfferConnectionRecovery())
                return;
            self.chooser (start.request, [fingerprint] (ConnectionRecovery& s, const juce::File& state) {
                if (state == juce::File())
                    return;
                // The next chooser opens after this one has finished.
                s.postStep ([state, fingerprint] (ConnectionRecovery& r) { r.chooseOriginalLibrary (state, fingerprint); });
            });
        });
}

// `stateFolder` is either the user's choice or the saved one from showLibraryChoice. Together with
// the picked Library and the saved connection it forms the candidate.
void ConnectionRecovery::chooseOriginalLibrary (const juce::File& stateFolder, const juce::String& fingerprint)
{
    if (! canOfferConnectionRecovery())
        return;
    auto probes = services.probes;
    afterFileWork<ChooserStart> (
        [probes, stateFolder] {
            auto saved = probes.savedConnection();
            return ChooserStart { originalLibraryChooser (saved, stateFolder, probes.isFolder), saved };
        },
        [stateFolder, fingerprint] (ConnectionRecovery& self, ChooserStart start) {
            if (! self.canOfferConnectionRecovery())
                return;
            self.chooser (start.request, [stateFolder, fingerprint, saved = start.saved] (ConnectionRecovery& s, const juce::File& library) {
                if (library == juce::File())
                    return;
                const auto candidate = existingWorkspaceCandidate (stateFolder, library, saved);
                s.postStep ([candidate, fingerprint] (ConnectionRecovery& r) { r.showEngineFolderMenu (candidate, fingerprint); });
            });
        });
}

void ConnectionRecovery::createWorkspaceAutomatically (const juce::String& fingerprint)
{
    if (! canOfferConnectionRecovery())
        return;
    // The variable is read here, before the background work, which then needs only the finished
    // path.
    const auto base = localWorkspaceBase (services.environment ? services.environment ("LOCALAPPDATA") : juce::String());
    auto probes = services.probes;
    afterFileWork<LocalBase> (
        [probes, base] { return LocalBase { base != juce::File() && probes.isFolder (base), probes.savedConnection() }; },
        [base, fingerprint] (ConnectionRecovery& self, LocalBase local) {
            if (! self.canOfferConnectionRecovery())
                return;
            if (! local.usable)
            {
                self.alert (chooseFolderAlert(), [fingerprint] (ConnectionRecovery& s, int result) {
                    if (result == 1)
                        s.chooseNewWorkspaceParent (fingerprint);
                });
                return;
            }
            // A default-built juce::Uuid is a new random one, so each run of this step gets its
            // own identifier.
            self.showEngineFolderMenu (automaticWorkspaceCandidate (base, juce::Uuid(), local.saved), fingerprint);
        });
}

// Needs two background passes: one for the folder the chooser opens in, and a second, after the
// choice, to find a free folder inside the chosen parent.
void ConnectionRecovery::chooseNewWorkspaceParent (const juce::String& fingerprint)
{
    if (! canOfferConnectionRecovery())
        return;
    auto probes = services.probes;
    afterFileWork<juce::File> ([probes] { return probes.documents(); }, [fingerprint, probes] (ConnectionRecovery& self, juce::File documents) {
        if (! self.canOfferConnectionRecovery())
            return;
        self.chooser (newWorkspaceParentChooser (documents), [fingerprint, probes] (ConnectionRecovery& s, const juce::File& parent) {
            if (parent == juce::File())
                return;
            // No postStep is needed here: the engine folder menu opens only when the background
            // result has been posted back, after the chooser's callback has returned.
            s.afterFileWork<FreeFolder> (
                [probes, parent] { return FreeFolder { probes.freeWorkspaceFolder (parent), probes.savedConnection() }; },
                [fingerprint] (ConnectionRecovery& r, FreeFolder free) {
                    r.showEngineFolderMenu (newWorkspaceCandidate (free.state, free.saved), fingerprint);
                });
        });
    });
}

void ConnectionRecovery::showEngineFolderMenu (const RepairCandidate& candidate, const juce::String& fingerprint)
{
    if (! canOfferConnectionRecovery())
        return;
    // Read on the message thread, because the background work must not touch the host.
    const auto pending = host.sessionView().locatedFolder;
    auto probes = services.probes;
    afterFileWork<std::vector<KnownEngineFolder>> (
        [probes, pending, launcher = candidate.launcherPath] {
            // A folder already located in this session goes before the one derived from the
            // candidate's launcher.
            const auto hint = pending != juce::File() ? pending : engineFolderFromLauncher (launcher);
            std::vector<KnownEngineFolder> folders;
            for (const auto& f : probes.engineFolders (hint))
                folders.push_back ({ f, probes.isFolder (f) });
            return folders;
        },
        [candidate, fingerprint] (ConnectionRecovery& self, std::vector<KnownEngineFolder> folders) {
            if (! self.canOfferConnectionRecovery())
                return;
            self.menu (engineFolderMenu (folders), [candidate, fingerprint, folders] (ConnectionRecovery& s, int result) {
                // Same numbering as the repair menu: with two folders, result 2 takes folders[1]
                // and anything higher is compared with the fixed ids.
                if (result >= 1 && result <= (int) folders.size())
                    s.confirmRepair (requestFor (candidate, fingerprint, folders[(size_t) result - 1].folder));
                else if (result == engine_folder_menu_ids::locate)
                    s.chooseEngineFolderForRepair (candidate, fingerprint);
                else if (result == engine_folder_menu_ids::diagnostics)
                    s.host.showDiagnostics (false);
            });
        });
}

void ConnectionRecovery::chooseEngineFolderForRepair (const RepairCandidate& candidate, const juce::String& fingerprint)
{
    if (! canOfferConnectionRecovery())
        return;
    chooser (engineFolderChooser(), [candidate, fingerprint] (ConnectionRecovery& s, const juce::File& folder) {
        if (folder != juce::File())
            s.confirmRepair (requestFor (candidate, fingerprint, folder));
    });
}

// Takes the request by value because it completes it. The copy that words the dialog is also the
// one sent, so the user confirms exactly what the session receives, even if unsavedChanges moves
// while the dialog is open.
void ConnectionRecovery::confirmRepair (RepairRequest request)
{
    if (! canOfferConnectionRecovery())
        return;
    flags.setupDialogOpen = true;
    request.discardUnsavedChanges = host.sessionView().unsavedChanges;
    alert (repairConfirmation (request), [request] (ConnectionRecovery& self, int result) {
        // Cleared before the check, since context() passes the flags to the guard and this
        // dialog's own hold should not count.
        self.flags.setupDialogOpen = false;
        if (result != 1 || ! self.canOfferConnectionRecovery())
            return;
        // Held until the repair's outcome arrives.
        self.flags.setupDialogOpen = true;
        self.host.sendSetupCommand (SetupCommand::repair (request));
    });
}

// The guard is asked at the start, after the folder is chosen and once more after the
// confirmation, as the session can change during each wait.
void ConnectionRecovery::locateEngineFolder()
{
    if (! guardSetupChange())
        return;
    chooser (engineFolderChooser(), [] (ConnectionRecovery& self, const juce::File& folder) {
        if (folder != juce::File() && mayLocateNow (self.context()))
            self.confirmEngineRelocation (folder);
    });
}

void ConnectionRecovery::confirmEngineRelocation (const juce::File& folder)
{
    flags.setupDialogOpen = true;
    alert (relocationConfirmation (folder), [folder] (ConnectionRecovery& self, int result) {
        // Cancel (2) and Back (0) both end here without a command. Unlike a repair, a locate
        // command does not keep the flag while it runs.
        self.flags.setupDialogOpen = false;
        if (result == 1 && mayLocateNow (self.context()))
            self.host.sendSetupCommand (SetupCommand::locateEngine (folder));
    });
}

// The result tells whose action it is, not whether something happened: connect without a session
// does nothing and still returns true.
bool ConnectionRecovery::handleSettingsAction (const SettingsAction& action)
{
    using K = SettingsAction::Kind;
    switch (action.kind)
    {
        case K::connect:
            // sendSetupCommand may be called only while there is a session.
            if (host.hasSession())
                host.sendSetupCommand (SetupCommand::connect());
            return true;
        case K::openConnectionRecovery: showConnectionRecovery(); return true;
        case K::chooseEngineFolder: locateEngineFolder(); return true;
        case K::changeLibrary: showLibraryChoice(); return true;
        case K::openFolder:
            if (services.openFolder)
                services.openFolder (action.folder);
            return true;
        case K::showDiagnostics: host.showDiagnostics (false); return true;
        case K::showRecoveryMenu: showRepairMenu(); return true;
        case K::none: return true;
        case K::applyAppearance:
        case K::showQuickStart: return false;
    }
    return false;
}

void ConnectionRecovery::sessionViewChanged (const SessionView& view)
{
    // Testing for difference, not for growth, still works when the counter wraps from 4294967295
    // to 0. Several repairs between two views give one alert, with the latest message.
    if (view.repairCounter != lastRepairCounter)
    {
        // Stored before posting, so passing the same view again shows no second alert. The flag
        // cleared next is the one confirmRepair left set.
        lastRepairCounter = view.repairCounter;
        flags.setupDialogOpen = false;
        // The outcome is copied because `view` is a reference that may not outlive this call, and
        // the alert opens only after the view update has finished.
        postStep ([succeeded = view.repairSucceeded, message = view.repairMessage] (ConnectionRecovery& self) {
            self.alert (repairResultAlert (succeeded, message), {});
        });
    }
    // Independent of the block above: one view can report both outcomes, and the repair's step is
    // then posted first.
    if (view.locateCounter != lastLocateCounter)
    {
        lastLocateCounter = view.locateCounter;
        postStep ([message = view.locateMessage] (ConnectionRecovery& self) { self.alert (locateResultAlert (message), {}); });
    }
}
} // namespace marrowick
