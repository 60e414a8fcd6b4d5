/*
 * Runs the life of the engine connection: connect, watch, lose, relocate and repair. A connect
 * verifies the installation, gives up the former lease, launches the engine, reads its discovery
 * record and makes a first health check; later checks keep readiness up to date, and a reported
 * loss goes through loseEngine. checkSavedState compares the saved connection with the folders
 * this session opened, and the flags it sets decide whether connectEngine may go on. The methods
 * share one state object and publish it so that the view follows.
 */
#include "session/SessionImpl.h"

#include "engine/DiscoveryRecord.h"
#include "core/IdText.h"
#include "session/EngineFailure.h"

namespace marrowick
{
namespace
{
const char* const finishJobFirst = "Finish the current generation before reconnecting.";
const char* const finishJobBeforeLocate = "Finish the current generation before locating ORVEX.";
const char* const finishJobBeforeRepair = "Finish the current generation before repairing the connection.";
} // namespace

// Acts only while connected is true, so callers must use it before they clear that flag.
void SessionController::Impl::releaseLease()
{
    if (state.connected)
        lease.release();
}

void SessionController::Impl::dropLease()
{
    lease.drop();
}

void SessionController::Impl::connectEngine (const SessionEngineSetup::EngineLocation* chosen)
{
    if (state.jobActive || generateInFlight.load())
    {
        setUserMessage (finishJobFirst);
        return;
    }

    state.connecting = true;
    // Cleared up front, so a code found after the verification comes from this attempt.
    state.failureCode.clear();
    state.failureMessage.clear();
    auto finish = [this] {
        state.connecting = false;
        publishView();
    };

    verifyEngineInstallation (chosen);

    const auto& cs = state.connection;
    // A connection not checked yet passes this gate; once checked, all six conditions must hold. A
    // state folder override skips the gate altogether.
    if (env.stateFolderOverride.isEmpty()
        && (cs.restartRequired
            || (cs.checked && ! (cs.valid && cs.stateFound && cs.stateWritable && cs.libraryFound && cs.libraryWritable && cs.engineVerified))))
    {
        // A workspace problem comes first, then a more exact code left by the verification, and
        // the general code covers the rest.
        const juce::String code = workspaceUnavailable (cs) ? juce::String ("WORKSPACE_UNAVAILABLE")
                                  : state.failureCode.isNotEmpty() ? state.failureCode
                                                                   : juce::String ("ORVEX_VERIFICATION_FAILED");
        setFailure (code, state.recoveryMessage);
        releaseLease();
        dropLease();
        state.connected = state.ready = false;
        finish();
        return;
    }

    // The order matters: releaseLease needs connected to be true, so the flags are cleared after
    // it.
    releaseLease();
    dropLease();
    state.connected = state.ready = false;
    state.userMessage.clear();
    state.statusLine = "Connecting";
    publishView();
    if (dirty)
        saveSession();

    const auto launch = env.setup->launchEngine (engineLocation, lease.clientId(), [this] { return cancelCheck(); });
    if (! launch.ok)
    {
        state.statusLine = "Engine unavailable";
        const auto f = launchFailure (launch.code, launch.message);
        setFailure (f.code, f.message);
        finish();
        return;
    }

    const auto discovered = env.setup->readEngineDiscovery (launch.discoveryFile);
    // The client refuses a bearer token that could break its header line: a record the session cannot use.
    if (discovered.failed() || ! http.setEndpoint (discovered.value().baseUrl, discovered.value().bearerToken))
    {
        // Empty when the record was read but its endpoint refused; the general rejection text is
        // used then.
        const auto& discoveryMessage = discovered.getErrorMessage();
        state.statusLine = "Engine unavailable";
        setFailure ("DISCOVERY_INVALID", discoveryMessage.isNotEmpty() ? discoveryMessage : juce::String (discovery_messages::rejected));
        finish();
        return;
    }
    const auto& found = discovered.value();
    lease.expectInstance (found.instanceId);
    // checkHealth returns at once unless this is set, and it may clear it again on a loss.
    state.connected = true;
    checkHealth();
    if (! state.connected)
    {
        finish();
        return;
    }

    reconnectResults();
    markDirty (500);
    finish();
}

bool SessionController::Impl::holdLease()
{
    if (! state.connected)
        return false;
    if (const auto loss = lease.hold())
    {
        loseEngine (loss->message, loss->code);
        return false;
    }
    return true;
}

void SessionController::Impl::checkHealth()
{
    if (! state.connected)
        return;
    const auto health = lease.checkHealth();
    if (health.loss.has_value())
    {
        loseEngine (health.loss->message, health.loss->code);
        return;
    }

    const bool wasReady = state.ready;
    const bool wasMusic = state.musicAvailable;
    const auto oldProfiles = state.customProfiles;
    state.ready = health.status == "ok";
    state.fixedLoopCapability = health.fixedLoopLength;

    // The model is asked about on the step from not ready to ready. While the engine stays ready
    // the former answer holds, and losing readiness resets it.
    if (! state.ready)
        state.musicAvailable = false;
    else if (! wasReady)
        state.musicAvailable = lease.musicModelAvailable();

    state.customProfiles.clear();
    if (state.ready)
        state.customProfiles = health.readyBackends;

    if (health.status == "error")
    {
        const auto f = healthModelFailure (health.error);
        setFailure (f.code, f.message);
        if (! state.jobActive)
            state.statusLine = "Engine model failed";
    }
    else
    {
        if (state.ready && state.failureCode.isNotEmpty())
        {
            // Compared before failureMessage is cleared below; a message about something else is
            // left standing.
            if (state.userMessage == state.failureMessage)
                state.userMessage.clear();
            state.failureCode.clear();
            state.failureMessage.clear();
        }
        // While a job runs its status line is kept. An idle session changes the line when
        // readiness changed, or when it still shows one of two texts that this answer makes out of
        // date.
        if (! state.jobActive
            && (state.ready != wasReady || state.statusLine == "Connecting" || state.statusLine == "Engine model failed"))
            state.statusLine = state.ready ? "Engine ready" : "Engine loading model";
    }

    // The connect that reached this point has done its part for a generate: one sent on seeing the
    // view must not be dropped as arriving during the connect, so this is set before the view goes.
    if (state.ready)
        readyShownSinceConnect = true;
    // A repeat of the same findings is not published, apart from an error status, which is
    // published each time.
    if (state.ready != wasReady || state.musicAvailable != wasMusic || state.customProfiles != oldProfiles || health.status == "error")
        publishView();
    lease.scheduleHealth (1000);
}

void SessionController::Impl::loseEngine (const juce::String& message, const juce::String& code)
{
    // A reply cut short by our own stop says nothing about the engine: the lease is still released.
    if (http.isCancelled())
        return;
    state.connected = state.ready = false;
    dropLease();
    state.customProfiles.clear();
    if (state.jobActive)
    {
        state.jobActive = false;
        // A job lost before it got an id has nothing to ask for, so no recovery is left pending.
        state.resultsRecoveryPending = state.jobId.isNotEmpty();
        state.jobState = "lost";
        // Left set, this would make connectEngine refuse the next attempt.
        generateInFlight = false;
    }
    state.statusLine = "Engine disconnected";
    setFailure (code, message);
    markDirty (500);
    publishView();
}

// Reads the saved connection afresh, writes the findings to state.connection with a recovery
// message, and returns whether the session may go on. Once a repair has asked for a restart it
// returns false and leaves the findings as they are.
bool SessionController::Impl::checkSavedState()
{
    auto& cs = state.connection;
    if (cs.restartRequired)
        return false;

    const auto file = env.setup->readRuntimeConnection();
    const bool overridden = env.stateFolderOverride.isNotEmpty();
    juce::File effective;
    if (overridden)
        effective = clientStateFolder;
    else if (file.valid && file.stateDirectory.isDirectory())
        effective = file.stateDirectory;

    cs.checked = true;
    cs.valid = file.valid;
    cs.stateFound = file.stateFound;
    cs.stateWritable = file.stateWritable;
    cs.libraryFound = file.libraryFound;
    cs.libraryWritable = file.libraryWritable;
    cs.engineKnown = engineLocation.known();
    // Knowing an installation is not enough: the launcher named in the connection file must be the
    // located one and still exist.
    cs.engineVerified = cs.engineKnown && file.launcherPath == engineLocation.launcher && file.launcherPath.existsAsFile();
    state.recoveryMessage = file.message;

    if (! cs.engineVerified && cs.valid && cs.stateFound && cs.stateWritable && cs.libraryFound && cs.libraryWritable)
        state.recoveryMessage = engineLocation.message.isNotEmpty() ? engineLocation.message
                                                                    : juce::String ("Locate the approved ORVEX Engine & Models installation.");

    if (overridden)
    {
        // One answer stands for the whole workspace. A path that is set leaves checked false, so
        // an unverified engine does not make the result false; an empty path sets checked and
        // does.
        const bool ok = effective != juce::File();
        cs.valid = cs.stateFound = cs.stateWritable = cs.libraryFound = cs.libraryWritable = ok;
        cs.engineVerified = cs.engineKnown;
        cs.checked = ! ok;
        state.recoveryMessage = ok ? juce::String() : juce::String ("The isolated state path is invalid.");
    }
    else if (file.valid)
    {
        // The first valid read fixes this pair of folders; later reads are compared with it and do
        // not replace it.
        if (openedStateFolder == juce::File())
        {
            openedStateFolder = file.stateDirectory;
            openedLibraryFolder = file.libraryRoot;
        }
        if (file.stateDirectory != openedStateFolder || file.libraryRoot != openedLibraryFolder)
        {
            // The new folders are not taken over; these flags keep the result false for as long as
            // the file names other ones.
            cs.stateFound = cs.stateWritable = cs.libraryFound = false;
            state.recoveryMessage = "The saved connection changed while QUORVANE was open. Restart only after support verifies the original connection.";
        }
        else if (clientStateFolder != juce::File() && effective != juce::File() && effective != clientStateFolder)
        {
            cs.stateFound = cs.stateWritable = false;
            state.recoveryMessage = "The saved state location changed while QUORVANE was open. Restart after support verifies the original connection.";
        }
        else if (clientStateFolder == juce::File() && effective != juce::File())
        {
            // Adopted here while no client folder is set; after that a different one counts as a
            // change.
            clientStateFolder = effective;
        }
    }

    if (sessionUnreadable)
    {
        // A corrupt file left in place must not be saved over, so the state counts as not writable
        // whatever the folder allows.
        cs.stateWritable = false;
        state.recoveryMessage = "The original session could not be read safely. Support must verify it before writing; existing files were retained.";
    }

    const bool allHold = cs.valid && cs.stateFound && cs.stateWritable && cs.libraryFound && cs.libraryWritable && cs.engineVerified;
    if ((cs.restartRequired || (cs.checked && ! allHold)) && state.recoveryMessage.isEmpty())
        state.recoveryMessage = "Sound engine or saved connection unavailable. Restore the original installation, then retry.";

    return ! cs.restartRequired && (! cs.checked || allHold);
}

// Changes nothing in state, unlike checkSavedState: it compares a new read of the file with the
// folders in use. An override passes without that read, since its folder does not come from the
// file.
bool SessionController::Impl::savedConnectionUnchanged()
{
    if (clientStateFolder == juce::File() || sessionUnreadable || state.connection.restartRequired)
        return false;
    if (env.stateFolderOverride.isNotEmpty())
        return true;
    const auto file = env.setup->readRuntimeConnection();
    return file.valid && file.stateFound && file.stateWritable && file.libraryFound && file.libraryWritable
           && file.stateDirectory == clientStateFolder && file.stateDirectory == openedStateFolder
           && file.libraryRoot == openedLibraryFolder;
}

// Verifies the chosen folder and then looks at the saved workspace. If that is unchanged, a
// configuration check and a connect follow; if not, the engine location is kept but the user is
// sent to recover the workspace first.
void SessionController::Impl::locateEngine (const juce::File& folder)
{
    state.locateMessage.clear();
    if (state.jobActive || generateInFlight.load() || env.stateFolderOverride.isNotEmpty())
    {
        state.locateMessage = finishJobBeforeLocate;
    }
    else
    {
        const auto file = env.setup->readRuntimeConnection();
        state.verifying = true;
        state.statusLine = "Verifying selected ORVEX";
        publishView();
        const auto verified = env.setup->verifyEngineFolder (folder, [this] { return cancelCheck(); }, true);
        state.verifying = false;

        if (verified.known())
        {
            if (! file.valid || ! file.stateFound || ! file.stateWritable || ! file.libraryFound || ! file.libraryWritable
                || file.stateDirectory != openedStateFolder || file.libraryRoot != openedLibraryFolder)
            {
                state.locatedFolder = verified.engineFolder;
                state.statusLine = "ORVEX verified; workspace recovery required";
                state.locateMessage = "ORVEX verified. Choose your original state and Library, or explicitly create a new workspace. No saved paths changed.";
                // Set before the call below, because checkSavedState judges the engine by
                // engineLocation.
                engineLocation = verified;
                checkSavedState();
            }
            else
            {
                // engineLocation is replaced after this check passes; on failure the former one
                // stays in use.
                const auto configured = env.setup->checkEngineConfiguration (verified, openedStateFolder, openedLibraryFolder, true);
                if (configured.wasOk())
                {
                    engineLocation = verified;
                    connectEngine (&verified);
                }
                else
                {
                    state.statusLine = "ORVEX location not changed";
                    state.locateMessage = configured.getErrorMessage();
                }
            }
        }
        else
        {
            state.statusLine = "ORVEX location not changed";
            state.locateMessage = verified.message;
        }
    }

    if (state.locateMessage.isNotEmpty())
    {
        ++state.locateCounter;
        if (state.locatedFolder == juce::File())
            state.userMessage = state.locateMessage;
    }
    connectPending = false;
    publishView();
}

// Verifies the chosen engine, has the saved connection rewritten and then asks for a restart
// instead of connecting. Refused or not, each call leaves a result, a message and a higher
// counter.
void SessionController::Impl::repairConnection (const session_command::RepairConnection& c)
{
    bool success = false;
    juce::String message = finishJobBeforeRepair;
    const auto& cs = state.connection;
    const bool unhealthy = cs.restartRequired || savedStateBlocked (cs);
    const bool unsaved = dirty || saveFailed;

    if (! state.jobActive && ! generateInFlight.load() && env.stateFolderOverride.isEmpty() && unhealthy
        && (! unsaved || c.discardConfirmed) && env.launcherPathOverride.isEmpty())
    {
        state.verifying = true;
        state.statusLine = "Verifying selected ORVEX and workspace";
        publishView();
        const auto verified = env.setup->verifyEngineFolder (c.choice.engineFolder, [this] { return cancelCheck(); }, true);
        // Tested before the result, so a cancelled run rewrites nothing even if the installation
        // had passed.
        if (cancelCheck())
        {
            message = "Verification cancelled. Saved connection unchanged.";
        }
        else if (! verified.known())
        {
            // The saved connection is rewritten only around a verified installation.
            message = verified.message.isNotEmpty() ? verified.message
                                                    : juce::String ("ORVEX was not found or could not be verified. Locate the installed ORVEX Engine & Models folder.");
        }
        else
        {
            const auto outcome = env.setup->repairSavedConnection (c.choice, verified);
            success = outcome.ok;
            message = outcome.message;
        }
        state.verifying = false;
        if (success)
        {
            dirty = false;
            saveFailed = false;
            state.unsavedChanges = false;
            // From here on checkSavedState and savedConnectionUnchanged return false, and
            // connectEngine stops at its gate.
            state.connection.restartRequired = true;
            state.ready = false;
            state.recoveryMessage = message;
            state.statusLine = "Restart required";
        }
        else
        {
            state.statusLine = "Connection recovery required";
        }
    }

    // Takes the place of the texts above: with dirty true and no confirmation the whole block was
    // skipped, and this tells the user why.
    if (! success && unsaved && ! c.discardConfirmed)
        message = "Unsaved changes are still in memory. Confirm deliberate discard in the repair dialog, or restore the original storage and retry saving.";

    state.repairSucceeded = success;
    state.repairMessage = message;
    ++state.repairCounter;
    state.userMessage = success ? juce::String() : message;
    connectPending = false;
    publishView();
}
} // namespace marrowick
