#include "session/SessionImpl.h"

#include "session/EngineFailure.h"
#include "session/SessionReplies.h"
#include "engine/DraftBounds.h"
#include "platform/Environment.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>

namespace marrowick
{
SessionEnvironment SessionEnvironment::fromProcess (std::shared_ptr<SessionEngineSetup> setup, std::shared_ptr<SessionStorage> storage)
{
    SessionEnvironment e;
    e.setup = std::move (setup);
    e.storage = std::move (storage);
    e.stateFolderOverride = platform::environmentValue ("MW_CLIENT_STATE_DIR");
    e.launcherPathOverride = platform::environmentValue ("MW_LAUNCHER_PATH");
    return e;
}

//==============================================================================
SessionController::SessionController (Listener listener, bool firstRun, bool autoConnect, SessionEnvironment environment)
    : impl (std::make_unique<Impl> (std::move (listener), firstRun, autoConnect, std::move (environment)))
{
}

SessionController::~SessionController() = default;

void SessionController::enqueueCommand (SessionCommand command) { impl->enqueueCommand (std::move (command)); }

void SessionController::connect()
{
    enqueueCommand ({});
}

void SessionController::locateEngine (const juce::File& engineFolder)
{
    if (engineFolder == juce::File())
        return;
    SessionCommand c;
    c.kind = locateEngineCommand;
    c.file = engineFolder;
    enqueueCommand (c);
}

void SessionController::repairConnection (const RepairChoice& choice, bool discardConfirmed)
{
    SessionCommand c;
    c.kind = repairConnectionCommand;
    c.repairChoice = choice;
    c.discardConfirmed = discardConfirmed;
    enqueueCommand (c);
}

void SessionController::setPromptDraft (const juce::String& prompt, double durationSec, int count)
{
    SessionCommand c;
    c.kind = setPromptDraftCommand;
    c.text = prompt;
    c.durationSec = durationSec;
    c.count = count;
    enqueueCommand (c);
}

namespace
{
SessionCommand generation (const juce::String& prompt, double durationSec, int count, const GenerationOptions& options)
{
    SessionCommand c;
    c.kind = generateCommand;
    c.text = prompt;
    c.durationSec = durationSec;
    c.count = count;
    c.options = options;
    c.hasOptions = true;
    return c;
}

SessionCommand withText (int kind, const juce::String& text)
{
    SessionCommand c;
    c.kind = kind;
    c.text = text;
    return c;
}
} // namespace

void SessionController::generate (const juce::String& prompt, double durationSec, int count, const GenerationOptions& options)
{
    enqueueCommand (generation (prompt, durationSec, count, options));
}

void SessionController::generateForLab (const juce::String& prompt, double durationSec, int count, const GenerationOptions& options)
{
    auto c = generation (prompt, durationSec, count, options);
    c.fromLab = true;
    enqueueCommand (c);
}

void SessionController::generatePlayRecipe (const ModeDraft& recipe)
{
    auto options = recipe.options;
    options.operation = "text";
    options.trackType.clear();
    options.genres.clear();
    options.instruments.clear();
    options.mood.clear();
    options.duo = false;
    auto c = generation (recipe.prompt, recipe.durationSec, recipe.variants, options);
    c.fromPlay = true;
    enqueueCommand (c);
}

void SessionController::cancelJob() { enqueueCommand (withText (cancelJobCommand, {})); }
void SessionController::selectResult (const juce::String& resultId) { enqueueCommand (withText (selectResultCommand, resultId)); }
void SessionController::keepResult (const juce::String& artifactId) { enqueueCommand (withText (keepResultCommand, artifactId)); }
void SessionController::requestLibrary() { enqueueCommand (withText (requestLibraryCommand, {})); }

void SessionController::exportResult (const juce::String& artifactId, const juce::File& destination)
{
    auto c = withText (exportResultCommand, artifactId);
    c.file = destination;
    enqueueCommand (c);
}

void SessionController::changeGenerationOptions (const GenerationOptions& options, const juce::String& prompt)
{
    auto c = withText (changeGenerationOptionsCommand, prompt);
    c.options = options;
    enqueueCommand (c);
}

void SessionController::chooseSourceFile (const juce::File& wavFile)
{
    auto c = withText (chooseSourceFileCommand, {});
    c.file = wavFile;
    enqueueCommand (c);
}

void SessionController::chooseSourceArtifact (const juce::String& artifactId) { enqueueCommand (withText (chooseSourceArtifactCommand, artifactId)); }
void SessionController::clearGenerationSource() { enqueueCommand (withText (clearGenerationSourceCommand, {})); }

void SessionController::applyPlayRecipe (const ModeDraft& recipe)
{
    auto c = withText (applyPlayRecipeCommand, recipe.prompt);
    c.durationSec = recipe.durationSec;
    c.count = recipe.variants;
    c.options = recipe.options;
    enqueueCommand (c);
}

void SessionController::setSelectFirstResult (bool selectFirst)
{
    auto c = withText (setSelectFirstResultCommand, {});
    c.count = selectFirst ? 1 : 0;
    enqueueCommand (c);
}

void SessionController::selectForPlay (const juce::String& soundId, bool quiet)
{
    auto c = withText (selectForPlayCommand, soundId);
    c.hasOptions = quiet;
    enqueueCommand (c);
}

void SessionController::bounceFileToLibrary (const juce::File& wavFile, const juce::String& name, const juce::var& lineage,
                                             const juce::String& requestId)
{
    auto c = withText (bounceFileToLibraryCommand, name);
    c.file = wavFile;
    c.payload = lineage;
    c.extraText = requestId;
    enqueueCommand (c);
}

//==============================================================================
SessionController::Impl::Impl (SessionController::Listener l, bool isFirstRun, bool connectAtOnce, SessionEnvironment environment)
    : juce::Thread ("Marrowick session"), listener (std::move (l)), env (std::move (environment))
{
    if (! env.clock)
        env.clock = [] { return juce::Time::getMillisecondCounterHiRes(); };
    if (! env.postToMessageThread)
        env.postToMessageThread = [] (std::function<void()> delivery) { juce::MessageManager::callAsync (std::move (delivery)); };

    clientId = juce::Uuid().toString();
    if (env.storage != nullptr)
        env.storage->useArtifactMetadata (&metadata);

    if (env.stateFolderOverride.isEmpty() && env.setup != nullptr)
    {
        const auto file = env.setup->readRuntimeConnection();
        if (file.valid)
        {
            openedStateFolder = file.stateDirectory;
            openedLibraryFolder = file.libraryRoot;
        }
    }
    else if (juce::File::isAbsolutePath (env.stateFolderOverride))
    {
        clientStateFolder = juce::File (env.stateFolderOverride);
    }

    firstRun = isFirstRun;
    autoConnect = connectAtOnce;
    if (autoConnect)
    {
        connectPending = true;
        queue.push_back ({});
    }
    startThread();
}

SessionController::Impl::~Impl()
{
    alive->store (false);
    // Cancel before the stop request: the exit steps lift the cancel once they see the stop, and a
    // cancel arriving after that would silently refuse the lease release.
    http.cancel();
    signalThreadShouldExit();
    wakeUp.signal();
    // The request in flight is cancelled above, so the thread ends soon; it is never killed, since
    // killing it could lose the drafts it is saving.
    if (! waitForThreadToExit (30000))
        waitForThreadToExit (-1);
}

void SessionController::Impl::enqueueCommand (SessionCommand command)
{
    if (command.kind == generateCommand)
    {
        if (connectPending.load() || generateInFlight.exchange (true))
            return;
    }
    else if (command.kind == connectCommand || command.kind == locateEngineCommand)
    {
        if (connectPending.exchange (true))
            return;
    }
    else if (command.kind == repairConnectionCommand)
    {
        connectPending = true;
    }

    {
        const juce::ScopedLock g (queueLock);
        const bool coalesces = command.kind == setPromptDraftCommand || command.kind == applyPlayRecipeCommand;
        if (coalesces && ! queue.empty() && queue.back().kind == command.kind)
            queue.back() = std::move (command);
        else
            queue.push_back (std::move (command));
    }
    wakeUp.signal();
}

void SessionController::Impl::markDirty (double delayMs)
{
    dirty = true;
    saveDue = now() + delayMs;
}

void SessionController::Impl::run()
{
    publishView();
    if (! autoConnect)
        verifyEngineInstallation (nullptr);

    while (! threadShouldExit())
    {
        std::optional<SessionCommand> command;
        {
            const juce::ScopedLock g (queueLock);
            if (! queue.empty())
            {
                command = std::move (queue.front());
                queue.pop_front();
            }
        }

        activity = "background";
        if (command.has_value())
        {
            const int k = command->kind;
            if (k == generateCommand)
                activity = command->fromLab ? "lab" : command->fromPlay ? "play" : "braxel";
            else if (k >= changeGenerationOptionsCommand && k <= clearGenerationSourceCommand)
                activity = "braxel";
            else if (k == selectForPlayCommand)
                activity = command->hasOptions ? "background" : "action";
            else if (k >= cancelJobCommand && k <= exportResultCommand)
                activity = "action";
        }

        if (state.connection.restartRequired)
        {
            // Every command is dropped; the thread still waits between rounds rather than spinning.
            connectPending = false;
            generateInFlight = false;
            if (! command.has_value() && env.idle)
                env.idle();
            wakeUp.wait (50);
            continue;
        }

        if (command.has_value())
        {
            if (! guardAllows (command->kind))
            {
                if (command->kind == generateCommand)
                    generateInFlight = false;
                checkSavedState();
                setUserMessage (state.recoveryMessage.isNotEmpty() ? state.recoveryMessage
                                                                   : juce::String (failureText::savedStateRefused));
                continue;
            }
            handleCommand (*command);
        }

        activity = "background";
        if (! state.connection.restartRequired)
            doIdleWork();
        if (! command.has_value() && env.idle)
            env.idle();
        wakeUp.wait (roundWaitMs());
    }

    runExitSteps();
}

bool SessionController::Impl::lightCheck()
{
    if (clientStateFolder == juce::File() || state.connection.restartRequired)
        return false;
    if (env.stateFolderOverride.isNotEmpty())
        return true;
    const auto file = env.setup->readRuntimeConnection();
    return file.valid && file.stateDirectory.isDirectory() && file.stateDirectory == clientStateFolder
           && file.stateDirectory == openedStateFolder && file.libraryRoot == openedLibraryFolder;
}

bool SessionController::Impl::guardAllows (int kind)
{
    switch (kind)
    {
        case connectCommand:
        case locateEngineCommand:
        case repairConnectionCommand:
        case cancelJobCommand:
            return true;
        case selectResultCommand:
        case exportResultCommand:
        case setSelectFirstResultCommand:
        case selectForPlayCommand:
            return lightCheck();
        case setPromptDraftCommand:
        case requestLibraryCommand:
        case changeGenerationOptionsCommand:
        case clearGenerationSourceCommand:
        case applyPlayRecipeCommand:
            return savedConnectionUnchanged();
        default:
            return savedConnectionUnchanged() && (env.stateFolderOverride.isNotEmpty() || checkSavedState());
    }
}

void SessionController::Impl::applyPromptDraft (const SessionCommand& c)
{
    state.prompt = c.text;
    if (isDraftLength (c.durationSec))
        state.durationSec = c.durationSec;
    if (isDraftCount (c.count))
        state.variants = c.count;
}

void SessionController::Impl::handleCommand (const SessionCommand& c)
{
    switch (c.kind)
    {
        case connectCommand:
            connectEngine (nullptr);
            connectPending = false;
            break;
        case locateEngineCommand:
            locateEngine (c.file);
            break;
        case repairConnectionCommand:
            repairConnection (c);
            break;
        case setPromptDraftCommand:
            applyPromptDraft (c);
            markDirty (500);
            publishView();
            break;
        case cancelJobCommand:
            cancelActiveJob();
            break;
        case chooseSourceFileCommand:
        case chooseSourceArtifactCommand:
            if (state.jobActive)
                selectFirstResult = false;
            handleSourceOrPlayCommand (c);
            break;
        case changeGenerationOptionsCommand:
        case selectForPlayCommand:
            handleSourceOrPlayCommand (c);
            break;
        case clearGenerationSourceCommand:
            state.source = {};
            keepOptionsDraft();
            markDirty (500);
            publishView();
            break;
        case applyPlayRecipeCommand:
            applyPlayRecipeOptions (state.playRecipe, c.text, c.durationSec, c.count, c.options);
            markDirty (500);
            publishView();
            break;
        case setSelectFirstResultCommand:
            selectFirstResult = c.count != 0;
            break;
        case generateCommand:
            handleGeneration (c);
            break;
        default:
            handleSoundCommand (c);
            break;
    }
}

void SessionController::Impl::keepOptionsDraft()
{
    setSource (state.options, state.source);
    saveModeDraft (modeDrafts, state.options, state.source);
}

void SessionController::Impl::cancelActiveJob()
{
    if (! state.jobActive || state.jobId.isEmpty() || ! state.connected)
        return;
    const auto reply = http.sendPost ("/v1/jobs/" + state.jobId + "/cancel", juce::var (new juce::DynamicObject()), 3000);
    if (session_replies::is2xx (reply.status))
    {
        state.statusLine = "Cancelling";
        publishView();
        pollJob (false);
    }
    else
    {
        setUserMessage (engineFailureMessage (reply));
    }
}

void SessionController::Impl::doIdleWork()
{
    if (state.connected && now() >= nextHealth)
    {
        if (env.stateFolderOverride.isNotEmpty() || checkSavedState())
        {
            checkHealth();
        }
        else
        {
            state.ready = false;
            state.userMessage = state.recoveryMessage;
            nextHealth = now() + 2000;
            publishView();
        }
    }

    if (state.connected && (state.jobActive || state.resultsRecoveryPending) && now() >= nextPoll)
        pollJob (! state.jobActive);

    if (dirty && now() >= saveDue)
        saveSession();
}

// A round waits 50 ms, or less when the active job's next poll falls due sooner: the poll then goes
// out when it is due instead of up to a round late. A poll already overdue keeps the 50 ms wait.
int SessionController::Impl::roundWaitMs()
{
    constexpr int roundMs = 50;
    if (! state.connected || ! (state.jobActive || state.resultsRecoveryPending))
        return roundMs;
    const double untilPoll = nextPoll - now();
    return untilPoll > 0 && untilPoll < roundMs ? std::max (1, (int) std::ceil (untilPoll)) : roundMs;
}

void SessionController::Impl::runExitSteps()
{
    // Requests of the orderly exit (the lease release) go out again; they are short.
    http.clearCancel();
    {
        const juce::ScopedLock g (queueLock);
        for (const auto& c : queue)
        {
            if (state.connection.restartRequired)
                break;
            if (c.kind == setPromptDraftCommand)
            {
                applyPromptDraft (c);
                dirty = true;
            }
            else if (c.kind == applyPlayRecipeCommand)
            {
                applyPlayRecipeOptions (state.playRecipe, c.text, c.durationSec, c.count, c.options);
                dirty = true;
            }
            else if (c.kind == changeGenerationOptionsCommand)
            {
                state.options = c.options;
                keepOptionsDraft();
                dirty = true;
            }
        }
        queue.clear();
    }

    if (dirty && state.sessionRestored && savedConnectionUnchanged())
        saveSession();

    releaseLease();
}
} // namespace marrowick
