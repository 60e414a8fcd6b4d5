#include "session/SessionImpl.h"

#include "engine/DiscoveryRecord.h"
#include "session/EngineFailure.h"
#include "session/SessionReplies.h"

namespace marrowick
{
using namespace session_replies;

namespace
{
// A lease id goes into request paths as the engine gave it; one that could change the path or the
// request line is not taken.
bool isPathSafeLeaseId (const juce::String& id)
{
    return id.length() <= 128
           && id.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-");
}

const char* const finishJobFirst = "Finish the current generation before reconnecting.";
const char* const finishJobBeforeLocate = "Finish the current generation before locating ORVEX.";
const char* const finishJobBeforeRepair = "Finish the current generation before repairing the connection.";
} // namespace

void SessionController::Impl::releaseLease()
{
    if (state.connected && leaseId.isNotEmpty())
        http.sendDelete ("/v1/clients/leases/" + leaseId, 1000);
}

void SessionController::Impl::dropLease()
{
    leaseId.clear();
    http.setLeaseCredentials ({}, {}, {});
    nextHeartbeat = 0;
}

void SessionController::Impl::connectEngine (const SessionEngineSetup::EngineLocation* chosen)
{
    if (state.jobActive || generateInFlight.load())
    {
        setUserMessage (finishJobFirst);
        return;
    }

    state.connecting = true;
    state.failureCode.clear();
    state.failureMessage.clear();
    auto finish = [this] {
        state.connecting = false;
        publishView();
    };

    verifyEngineInstallation (chosen);

    const auto& cs = state.connection;
    if (env.stateFolderOverride.isEmpty()
        && (cs.restartRequired
            || (cs.checked && ! (cs.valid && cs.stateFound && cs.stateWritable && cs.libraryFound && cs.libraryWritable && cs.engineVerified))))
    {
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

    releaseLease();
    dropLease();
    state.connected = state.ready = false;
    state.userMessage.clear();
    state.statusLine = "Connecting";
    publishView();
    if (dirty)
        saveSession();

    const auto launch = env.setup->launchEngine (engineLocation, clientId, [this] { return cancelCheck(); });
    if (! launch.ok)
    {
        state.statusLine = "Engine unavailable";
        const auto f = launchFailure (launch.code, launch.message);
        setFailure (f.code, f.message);
        finish();
        return;
    }

    SessionEngineSetup::EngineDiscovery found;
    juce::String discoveryMessage;
    // The client refuses a bearer token that could break its header line: a record the session cannot use.
    if (! env.setup->readEngineDiscovery (launch.discoveryFile, found, discoveryMessage)
        || ! http.setEndpoint (found.baseUrl, found.bearerToken))
    {
        state.statusLine = "Engine unavailable";
        setFailure ("DISCOVERY_INVALID", discoveryMessage.isNotEmpty() ? discoveryMessage : juce::String (discovery_messages::rejected));
        finish();
        return;
    }
    discovery = found;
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
    if (leaseId.isNotEmpty() && now() < nextHeartbeat)
        return true;

    juce::DynamicObject::Ptr body = new juce::DynamicObject();
    body->setProperty ("clientId", clientId);
    body->setProperty ("client", "marrowick");
    const bool renewing = leaseId.isNotEmpty();
    const auto reply = http.sendPost (renewing ? "/v1/clients/leases/" + leaseId + "/heartbeat" : juce::String ("/v1/clients/leases"),
                                      juce::var (body.get()), 3000);

    if (renewing && (reply.status == 401 || reply.status == 404 || reply.status == 410))
    {
        dropLease();
        return holdLease();
    }

    if (is2xx (reply.status))
    {
        if (! renewing)
        {
            const auto parsed = parseReply (reply.body);
            const auto newLeaseId = stringProperty (parsed, "leaseId");
            const auto newToken = stringProperty (parsed, "sessionToken");
            leaseId = newLeaseId;
            http.setLeaseCredentials (leaseId, newToken, {});
            // A token that could break its header line is not a session token of this protocol.
            if (newToken.length() != 64 || ! EngineHttpClient::isHeaderValueSafe (newToken)
                || stringProperty (parsed, "instanceId") != discovery.instanceId)
            {
                loseEngine (failureText::leaseProtocol, "LEASE_PROTOCOL");
                return false;
            }
            if (newLeaseId.isEmpty() || ! isPathSafeLeaseId (newLeaseId))
            {
                loseEngine (failureText::leaseInvalid, "LEASE_INVALID");
                return false;
            }
        }
        nextHeartbeat = now() + 15000;
        return true;
    }

    loseEngine (engineFailureMessage (reply), "LEASE_HTTP_" + juce::String (reply.status));
    return false;
}

void SessionController::Impl::checkHealth()
{
    if (! holdLease())
        return;

    const auto reply = http.sendGet ("/v1/health", 3000);
    if (! is2xx (reply.status))
    {
        loseEngine (failureText::engineLost, "HEALTH_HTTP_" + juce::String (reply.status));
        return;
    }
    const auto health = parseReply (reply.body);
    if (stringProperty (health, "instanceId") != discovery.instanceId)
    {
        loseEngine (failureText::engineLost, "HEALTH_INSTANCE_CHANGED");
        return;
    }

    const bool wasReady = state.ready;
    const bool wasMusic = state.musicAvailable;
    const auto oldProfiles = state.customProfiles;
    const auto status = stringProperty (health, "status");
    state.ready = status == "ok";
    const auto fixedLoop = health.getProperty ("capabilities", {}).getProperty ("fixedLoopLength", {});
    state.fixedLoopCapability = fixedLoop.isBool() && (bool) fixedLoop;

    if (! state.ready)
    {
        state.musicAvailable = false;
    }
    else if (! wasReady)
    {
        const auto models = http.sendGet ("/v1/models", 3000);
        bool music = false;
        const auto listed = is2xx (models.status) ? parseReply (models.body).getProperty ("models", {}) : juce::var();
        if (auto* list = listed.getArray())
                for (const auto& m : *list)
                {
                    const auto installed = m.getProperty ("installed", {});
                    const auto qualified = m.getProperty ("qualified", {});
                    music = music
                            || (stringProperty (m, "id") == "small-music" && installed.isBool() && (bool) installed
                                && qualified.isBool() && (bool) qualified);
                }
        state.musicAvailable = music;
    }

    state.customProfiles.clear();
    const auto backendList = health.getProperty ("backends", {});
    if (state.ready)
        if (auto* backends = backendList.getArray())
            for (const auto& b : *backends)
            {
                const auto readyFlag = b.getProperty ("ready", {});
                const auto adapter = stringProperty (b, "adapterId");
                if (readyFlag.isBool() && (bool) readyFlag && adapter.isNotEmpty())
                    state.customProfiles.addIfNotAlreadyThere (adapter);
            }

    if (status == "error")
    {
        const auto f = healthModelFailure (health.getProperty ("error", {}));
        setFailure (f.code, f.message);
        if (! state.jobActive)
            state.statusLine = "Engine model failed";
    }
    else
    {
        if (state.ready && state.failureCode.isNotEmpty())
        {
            if (state.userMessage == state.failureMessage)
                state.userMessage.clear();
            state.failureCode.clear();
            state.failureMessage.clear();
        }
        if (! state.jobActive
            && (state.ready != wasReady || state.statusLine == "Connecting" || state.statusLine == "Engine model failed"))
            state.statusLine = state.ready ? "Engine ready" : "Engine loading model";
    }

    if (state.ready != wasReady || state.musicAvailable != wasMusic || state.customProfiles != oldProfiles || status == "error")
        publishView();
    nextHealth = now() + 1000;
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
        state.resultsRecoveryPending = state.jobId.isNotEmpty();
        state.jobState = "lost";
        generateInFlight = false;
    }
    state.statusLine = "Engine disconnected";
    setFailure (code, message);
    markDirty (500);
    publishView();
}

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
    cs.engineVerified = cs.engineKnown && file.launcherPath == engineLocation.launcher && file.launcherPath.existsAsFile();
    state.recoveryMessage = file.message;

    if (! cs.engineVerified && cs.valid && cs.stateFound && cs.stateWritable && cs.libraryFound && cs.libraryWritable)
        state.recoveryMessage = engineLocation.message.isNotEmpty() ? engineLocation.message
                                                                    : juce::String ("Locate the approved ORVEX Engine & Models installation.");

    if (overridden)
    {
        const bool ok = effective != juce::File();
        cs.valid = cs.stateFound = cs.stateWritable = cs.libraryFound = cs.libraryWritable = ok;
        cs.engineVerified = cs.engineKnown;
        cs.checked = ! ok;
        state.recoveryMessage = ok ? juce::String() : juce::String ("The isolated state path is invalid.");
    }
    else if (file.valid)
    {
        if (openedStateFolder == juce::File())
        {
            openedStateFolder = file.stateDirectory;
            openedLibraryFolder = file.libraryRoot;
        }
        if (file.stateDirectory != openedStateFolder || file.libraryRoot != openedLibraryFolder)
        {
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
            clientStateFolder = effective;
        }
    }

    if (sessionUnreadable)
    {
        cs.stateWritable = false;
        state.recoveryMessage = "The original session could not be read safely. Support must verify it before writing; existing files were retained.";
    }

    const bool allHold = cs.valid && cs.stateFound && cs.stateWritable && cs.libraryFound && cs.libraryWritable && cs.engineVerified;
    if ((cs.restartRequired || (cs.checked && ! allHold)) && state.recoveryMessage.isEmpty())
        state.recoveryMessage = "Sound engine or saved connection unavailable. Restore the original installation, then retry.";

    return ! cs.restartRequired && (! cs.checked || allHold);
}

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
                engineLocation = verified;
                checkSavedState();
            }
            else
            {
                juce::String message;
                if (env.setup->checkEngineConfiguration (verified, openedStateFolder, openedLibraryFolder, message, true))
                {
                    engineLocation = verified;
                    connectEngine (&verified);
                }
                else
                {
                    state.statusLine = "ORVEX location not changed";
                    state.locateMessage = message;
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
