/*
 * Brings the session up from its saved state: finds and verifies the engine, restores the saved
 * session, and later writes it back. Without an override, verification reads the saved connection,
 * checks the workspace, then the engine and its configuration, and checks the state again before
 * deciding what to restore or report. `sessionRestored` keeps the two restore points from both
 * running, and `sessionUnreadable`, set by the restore, stops later saves.
 */
#include "session/SessionImpl.h"

#include "session/EngineFailure.h"

namespace marrowick
{
void SessionController::Impl::verifyEngineInstallation (const SessionEngineSetup::EngineLocation* given)
{
    auto cancel = [this] { return cancelCheck(); };
    const bool overridden = env.stateFolderOverride.isNotEmpty();

    if (overridden)
    {
        engineLocation.clear();
        const juce::File launcher (juce::File::isAbsolutePath (env.launcherPathOverride) ? env.launcherPathOverride : juce::String());
        if (env.launcherPathOverride.isNotEmpty() && juce::File::isAbsolutePath (env.launcherPathOverride) && launcher.existsAsFile())
            engineLocation = env.setup->verifyEngineFolder (env.setup->engineFolderFromLauncher (launcher), cancel, false);
    }
    else
    {
        const auto file = env.setup->readRuntimeConnection();
        // Only the first valid read sets the folders, so a later run keeps the session on those it
        // opened.
        if (file.valid && openedStateFolder == juce::File())
        {
            openedStateFolder = file.stateDirectory;
            openedLibraryFolder = file.libraryRoot;
        }

        checkSavedState();
        if (! workspaceUnavailable (state.connection))
        {
            state.verifying = true;
            if (! state.connection.engineVerified)
                state.recoveryMessage = "Verifying ORVEX installation.";
        }

        // An existing session is restored before the engine is looked for, so its content is in
        // the view published meanwhile. The starting recipe is not allowed at this point.
        if (! state.sessionRestored && state.connection.stateFound && clientStateFolder != juce::File()
            && env.storage != nullptr && env.storage->sessionFileExists (clientStateFolder))
            restoreSession (false);

        if (! workspaceUnavailable (state.connection) || given != nullptr)
        {
            // Cleared before the search and read after it, so a cancel that arrives during the
            // search discards even a location that was found.
            verificationCancel = false;
            state.verifying = true;
            state.statusLine = "Verifying ORVEX installation";
            publishView();
            engineLocation = given != nullptr ? *given : env.setup->findEngineInstallation (cancel);
            if (verificationCancel.load() || cancelCheck())
            {
                engineLocation.clear();
                engineLocation.message = failureText::verificationCancelled;
                state.failureCode = "ORVEX_VERIFICATION_CANCELLED";
            }
        }
        else
        {
            engineLocation.clear();
            engineLocation.message = "Choose or repair the saved workspace before connecting ORVEX.";
        }

        if (engineLocation.known() && ! workspaceUnavailable (state.connection))
        {
            if (const auto configured = env.setup->checkEngineConfiguration (engineLocation, openedStateFolder, openedLibraryFolder, false);
                configured.failed())
            {
                engineLocation.launcher = juce::File();
                engineLocation.message = configured.getErrorMessage();
            }
        }
        state.verifying = false;
    }

    checkSavedState();
    const auto& cs = state.connection;
    const bool allHold = cs.valid && cs.stateFound && cs.stateWritable && cs.libraryFound && cs.libraryWritable && cs.engineVerified;
    if (! state.sessionRestored && cs.stateFound && clientStateFolder != juce::File())
    {
        // The starting recipe needs a first run on an unchanged connection. An override skips the
        // check results; otherwise no restart may be pending, and a check that ran must hold in
        // full.
        const bool allowRecipe = firstRun && savedConnectionUnchanged()
                                 && (overridden || (! cs.restartRequired && (! cs.checked || allHold)));
        restoreSession (allowRecipe);
    }
    if (cs.restartRequired || (cs.checked && ! allHold))
    {
        state.statusLine = "Connection recovery required";
        state.userMessage = state.recoveryMessage;
    }
    publishView();
}

void SessionController::Impl::restoreSession (bool allowFirstRunRecipe)
{
    if (env.storage != nullptr)
    {
        const bool unsafe = ! savedConnectionUnchanged() || savedStateBlocked (state.connection);
        const bool existed = env.storage->sessionFileExists (clientStateFolder);
        const auto restored = env.storage->restore (clientStateFolder, unsafe, state, jobs.record(), modeDrafts);
        sessionUnreadable = restored.unreadable;
        // The file is looked for before and after the restore: one that was corrupt and moved
        // aside is gone now but did exist, so the session is not new. A prompt, selection, job or
        // source already present also rules the recipe out.
        if (allowFirstRunRecipe && ! existed && ! env.storage->sessionFileExists (clientStateFolder) && restored.message.isEmpty()
            && state.prompt.isEmpty() && state.playRecipe.prompt.isEmpty() && state.selectedId.isEmpty()
            && state.jobId.isEmpty() && state.source.file == juce::File() && ! state.submissionUnknown)
        {
            state.playRecipe = ModeDraft();
            state.playRecipe.prompt = "A punchy electronic kick with a short deep tail";
            state.playRecipe.durationSec = 4.0;
            state.playRecipe.variants = 1;
            state.firstRunRecipeApplied = true;
            markDirty (500);
        }
    }
    // Set even without storage, so that a later check does not restore over the running session.
    state.sessionRestored = true;
    publishView();
}

bool SessionController::Impl::saveSession()
{
    const auto retry = [this] (const juce::String& text) {
        checkSavedState();
        markDirty (2000);
        saveFailed = true;
        state.unsavedChanges = true;
        setUserMessage (text);
        return false;
    };

    // An unreadable session file was left where it is, and saving now would overwrite it; the
    // changes stay in memory and the save is tried again later.
    if (! savedConnectionUnchanged() || sessionUnreadable)
        return retry ("Saved state is unavailable or read-only. Unsaved changes remain in memory.");

    if (env.storage != nullptr)
        if (const auto saved = env.storage->save (clientStateFolder, state, jobs.record(), modeDrafts); saved.failed())
            return retry (saved.getErrorMessage() + " Unsaved changes remain in memory; retrying.");

    dirty = false;
    // A save that follows no failure publishes nothing. After a failure, success withdraws the
    // warning, but the message stays while results recovery is pending.
    if (saveFailed)
    {
        saveFailed = false;
        state.unsavedChanges = false;
        if (! state.resultsRecoveryPending)
            state.userMessage.clear();
        publishView();
    }
    return true;
}
} // namespace marrowick
