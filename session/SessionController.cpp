/*
 * Calls on the controller become commands in a queue guarded by queueLock, and one session thread
 * takes them out singly, asks guardAllows whether the saved state still permits them, and runs the
 * matching handler. After a permitted command, or when none waits, the same thread does the timed
 * work (health check, job poll, delayed save) and sleeps until the next deadline or a wake-up
 * signal. The connectPending, readyShownSinceConnect and generateInFlight flags are used from both
 * sides outside the lock, so a repeated connect or generate is refused before it is queued.
 * Destruction cancels the request in flight and joins the thread, which first folds unrun drafts
 * into the state, saves them if it may, and releases the lease.
 */
#include "session/SessionImpl.h"

#include "session/EngineFailure.h"
#include "session/SessionReplies.h"
#include "engine/DraftBounds.h"
#include "core/ContentId.h"
#include "platform/Environment.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>

namespace marrowick
{
// Leaves clock, postToMessageThread and wakeUp empty; the Impl constructor fills in whichever of
// them is missing. An idle callback stays optional and is tested before each call.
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

// Defined here because the header only declares Impl, and unique_ptr needs the complete type to
// delete it. Destroying the controller blocks until the session thread has ended.
SessionController::~SessionController() = default;

void SessionController::enqueueCommand (SessionCommand command) { impl->enqueueCommand (std::move (command)); }

void SessionController::connect()
{
    enqueueCommand ({ session_command::Connect {} });
}

void SessionController::locateEngine (const juce::File& engineFolder)
{
    // Dropped before it reaches enqueueCommand, where a locate raises connectPending and would
    // hold back later connects and generates.
    if (engineFolder == juce::File())
        return;
    enqueueCommand ({ session_command::LocateEngine { engineFolder } });
}

void SessionController::repairConnection (const RepairChoice& choice, bool discardConfirmed)
{
    enqueueCommand ({ session_command::RepairConnection { choice, discardConfirmed } });
}

void SessionController::setPromptDraft (const juce::String& prompt, double durationSec, int count)
{
    enqueueCommand ({ session_command::SetPromptDraft { prompt, durationSec, count } });
}

void SessionController::generate (const juce::String& prompt, double durationSec, int count, const GenerationOptions& options)
{
    enqueueCommand ({ session_command::Generate { prompt, durationSec, count, options, session_command::Generate::Surface::braxel } });
}

void SessionController::generateForLab (const juce::String& prompt, double durationSec, int count, const GenerationOptions& options)
{
    enqueueCommand ({ session_command::Generate { prompt, durationSec, count, options, session_command::Generate::Surface::lab } });
}

// Works on a copy of the options, so the caller's recipe stays as it was. The operation is forced
// to text and the five descriptive fields are blanked; whatever else the options hold goes out
// unchanged.
void SessionController::generatePlayRecipe (const ModeDraft& recipe)
{
    auto options = recipe.options;
    options.operation = "text";
    options.trackType.clear();
    options.genres.clear();
    options.instruments.clear();
    options.mood.clear();
    options.duo = false;
    enqueueCommand ({ session_command::Generate { recipe.prompt, recipe.durationSec, recipe.variants, options,
                                                  session_command::Generate::Surface::play } });
}

void SessionController::cancelJob() { enqueueCommand ({ session_command::CancelJob {} }); }
void SessionController::selectResult (const juce::String& resultId) { enqueueCommand ({ session_command::SelectResult { resultId } }); }
void SessionController::keepResult (const juce::String& artifactId) { enqueueCommand ({ session_command::KeepResult { artifactId } }); }
void SessionController::requestLibrary() { enqueueCommand ({ session_command::RequestLibrary {} }); }

void SessionController::exportResult (const juce::String& artifactId, const juce::File& destination)
{
    enqueueCommand ({ session_command::ExportResult { artifactId, destination } });
}

void SessionController::changeGenerationOptions (const GenerationOptions& options, const juce::String& prompt)
{
    // The text given with the options names the Library sound to use as source; any other text is no id.
    enqueueCommand ({ session_command::ChangeGenerationOptions { options, isContentId (prompt) ? prompt : juce::String() } });
}

void SessionController::chooseSourceFile (const juce::File& wavFile)
{
    enqueueCommand ({ session_command::ChooseSourceFile { wavFile } });
}

void SessionController::chooseSourceArtifact (const juce::String& artifactId)
{
    enqueueCommand ({ session_command::ChooseSourceArtifact { artifactId } });
}

void SessionController::clearGenerationSource() { enqueueCommand ({ session_command::ClearGenerationSource {} }); }

void SessionController::applyPlayRecipe (const ModeDraft& recipe)
{
    enqueueCommand ({ session_command::ApplyPlayRecipe { recipe } });
}

void SessionController::setSelectFirstResult (bool selectFirst)
{
    enqueueCommand ({ session_command::SetSelectFirstResult { selectFirst } });
}

void SessionController::selectForPlay (const juce::String& soundId, bool quiet)
{
    enqueueCommand ({ session_command::SelectForPlay { soundId, quiet } });
}

void SessionController::bounceFileToLibrary (const juce::File& wavFile, const juce::String& name, const juce::var& lineage,
                                             const juce::String& requestId)
{
    enqueueCommand ({ session_command::BounceFileToLibrary { wavFile, name, lineage, requestId } });
}

//==============================================================================
namespace
{
// Which surface a message of the command belongs to, for the UI to show it where it was asked.
juce::String activityOf (const SessionCommand& command)
{
    using namespace session_command;
    // The branch is picked at compile time for each payload type. A quiet SelectForPlay gives
    // "background", a loud one "action". A command type added without a branch of its own lands in
    // the last else and counts as background.
    return std::visit ([] (const auto& c) -> juce::String {
        using C = std::decay_t<decltype (c)>;
        if constexpr (std::is_same_v<C, Generate>)
            return c.surface == Generate::Surface::lab ? "lab" : c.surface == Generate::Surface::play ? "play" : "braxel";
        else if constexpr (std::is_same_v<C, ChangeGenerationOptions> || std::is_same_v<C, ChooseSourceFile>
                           || std::is_same_v<C, ChooseSourceArtifact> || std::is_same_v<C, ClearGenerationSource>)
            return "braxel";
        else if constexpr (std::is_same_v<C, SelectForPlay>)
            return c.quiet ? "background" : "action";
        else if constexpr (std::is_same_v<C, CancelJob> || std::is_same_v<C, SelectResult> || std::is_same_v<C, KeepResult>
                           || std::is_same_v<C, RequestLibrary> || std::is_same_v<C, ExportResult>)
            return "action";
        else
            return "background";
    }, command.payload);
}
} // namespace

SessionController::Impl::Impl (SessionController::Listener l, bool isFirstRun, bool connectAtOnce, SessionEnvironment environment)
    : juce::Thread ("Marrowick session"), listener (std::move (l)), env (std::move (environment))
{
    // The defaults must be in place before startThread below, since the new thread reads the clock
    // and sleeps on wakeUp without testing them for null.
    if (! env.clock)
        env.clock = [] { return juce::Time::getMillisecondCounterHiRes(); };
    if (! env.postToMessageThread)
        env.postToMessageThread = [] (std::function<void()> delivery) { juce::MessageManager::callAsync (std::move (delivery)); };
    if (env.wakeUp == nullptr)
        env.wakeUp = std::make_shared<SessionWakeUp>();

    // Storage receives the address of a member, so it may use it only while this object lives.
    if (env.storage != nullptr)
        env.storage->useArtifactMetadata (&metadata);

    // Without an override, the folders named by the runtime connection file are remembered as the
    // opened ones, and lightCheck later compares the file against them. An absolute override sets
    // the client state folder directly; a relative one sets neither.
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
        // Pushed without the lock or a signal, since the thread does not run yet. Raising the flag
        // by hand does what enqueueCommand would: a generate sent right after construction is
        // refused until readiness has been shown, and a second connect is ignored.
        connectPending = true;
        queue.push_back ({ session_command::Connect {} });
    }
    // Must stay last: from here on run() uses the fields set above on another thread.
    startThread();
}

SessionController::Impl::~Impl()
{
    alive->store (false);
    // Cancel before the stop request: the exit steps lift the cancel once they see the stop, and a
    // cancel arriving after that would silently refuse the lease release.
    http.cancel();
    signalThreadShouldExit();
    // The thread may be asleep with no time limit, and the exit flag alone would not wake it.
    env.wakeUp->signal();
    // The request in flight is cancelled above, so the thread ends soon; it is never killed, since
    // killing it could lose the drafts it is saving.
    if (! waitForThreadToExit (30000))
        waitForThreadToExit (-1);
}

// Refusals are silent: the caller gets no result and no message. The flags are raised here rather
// than in the handler, so a double click is caught even while the first command still waits in the
// queue.
void SessionController::Impl::enqueueCommand (SessionCommand command)
{
    const auto kind = command.kind();
    if (kind == SessionCommandKind::generate)
    {
        // The order matters: when the connect test refuses, the exchange is not evaluated and
        // generateInFlight stays untouched. Otherwise exchange returns the old value, so the first
        // generate passes and a second is dropped until the session thread lowers the flag.
        if ((connectPending.load() && ! readyShownSinceConnect.load()) || generateInFlight.exchange (true))
            return;
    }
    else if (kind == SessionCommandKind::connect || kind == SessionCommandKind::locateEngine)
    {
        if (connectPending.exchange (true))
            return;
        readyShownSinceConnect = false;
    }
    else if (kind == SessionCommandKind::repairConnection)
    {
        // Unlike connect and locate, a repair is queued even when a connect is already pending.
        connectPending = true;
        readyShownSinceConnect = false;
    }

    {
        const juce::ScopedLock g (queueLock);
        // Only the newest entry may be replaced, which keeps the order against other commands.
        // Draft, draft becomes one entry; draft, generate, draft stays three, so the generate
        // still runs between the two drafts.
        const bool coalesces = kind == SessionCommandKind::setPromptDraft || kind == SessionCommandKind::applyPlayRecipe;
        if (coalesces && ! queue.empty() && queue.back().kind() == kind)
            queue.back() = std::move (command);
        else
            queue.push_back (std::move (command));
    }
    env.wakeUp->signal();
}

// Each call moves the deadline, so quick edits end in one save. With a delay of 500, edits at 0,
// 300 and 600 ms set saveDue to 500, 800 and then 1100, and the save goes out in the first round
// at or after 1100.
void SessionController::Impl::markDirty (double delayMs)
{
    dirty = true;
    saveDue = now() + delayMs;
}

bool SessionController::Impl::queueEmpty()
{
    const juce::ScopedLock g (queueLock);
    return queue.empty();
}

void SessionController::Impl::run()
{
    publishView();
    // With autoConnect a Connect already waits in the queue, so the installation is checked on its
    // own only when no connect was asked for.
    if (! autoConnect)
        verifyEngineInstallation (nullptr);

    while (! threadShouldExit())
    {
        // The command is moved out under the lock but run after it is released, so the UI can go
        // on queueing during a long request.
        std::optional<SessionCommand> command;
        {
            const juce::ScopedLock g (queueLock);
            if (! queue.empty())
            {
                command = std::move (queue.front());
                queue.pop_front();
            }
        }

        activity = command.has_value() ? activityOf (*command) : juce::String ("background");

        if (state.connection.restartRequired)
        {
            // Every command is dropped; the thread sleeps until the next one arrives rather than spinning.
            connectPending = false;
            // A dropped command reaches no handler, so its flags are lowered here.
            generateInFlight = false;
            if (! command.has_value() && env.idle)
                env.idle();
            if (queueEmpty())
                env.wakeUp->sleep (-1);
            continue;
        }

        if (command.has_value())
        {
            if (! guardAllows (command->kind()))
            {
                // A refused generate does not reach its handler; left raised, this flag would make
                // enqueueCommand drop each later generate.
                if (command->kind() == SessionCommandKind::generate)
                    generateInFlight = false;
                // Runs before the text is chosen, so that a recovery message found in the state
                // afterwards takes precedence over the general refusal.
                checkSavedState();
                setUserMessage (state.recoveryMessage.isNotEmpty() ? state.recoveryMessage
                                                                   : juce::String (failureText::savedStateRefused));
                continue;
            }
            handleCommand (*command);
        }

        activity = "background";
        // Tested again because the handler just run may have made a restart necessary.
        if (! state.connection.restartRequired)
            doIdleWork();
        if (! command.has_value() && env.idle)
            env.idle();
        // A command already waiting starts the next round at once.
        if (queueEmpty())
            env.wakeUp->sleep (roundWaitMs());
    }

    runExitSteps();
}

// The cheap guard: it compares the connection file with the folders opened earlier and does not
// call checkSavedState. With an override in force the file is not consulted at all.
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

// Three levels of strictness, from no check to the full one. The switch has no default, so a kind
// without a case would fall through to the strictest check at the end.
bool SessionController::Impl::guardAllows (SessionCommandKind kind)
{
    switch (kind)
    {
        // These must work while the saved state is refused: the first three are the user's ways to
        // restore a connection, and a running job must remain cancellable.
        case SessionCommandKind::connect:
        case SessionCommandKind::locateEngine:
        case SessionCommandKind::repairConnection:
        case SessionCommandKind::cancelJob:
            return true;
        case SessionCommandKind::selectResult:
        case SessionCommandKind::exportResult:
        case SessionCommandKind::setSelectFirstResult:
        case SessionCommandKind::selectForPlay:
            return lightCheck();
        case SessionCommandKind::setPromptDraft:
        case SessionCommandKind::requestLibrary:
        case SessionCommandKind::changeGenerationOptions:
        case SessionCommandKind::clearGenerationSource:
        case SessionCommandKind::applyPlayRecipe:
            return savedConnectionUnchanged();
        case SessionCommandKind::generate:
        case SessionCommandKind::keepResult:
        case SessionCommandKind::chooseSourceFile:
        case SessionCommandKind::chooseSourceArtifact:
        case SessionCommandKind::bounceFileToLibrary:
            break;
    }
    // The connection is compared first, and checkSavedState runs only if that passed and no
    // override is set.
    return savedConnectionUnchanged() && (env.stateFolderOverride.isNotEmpty() || checkSavedState());
}

void SessionController::Impl::applyPromptDraft (const session_command::SetPromptDraft& c)
{
    applyPromptDraft (c.prompt, c.durationSec, c.variants);
}

// Used by the handler and by the exit steps. The prompt is always taken, while a length or count
// outside the draft bounds leaves the previous value: a bad length with a good count changes
// prompt and count only.
void SessionController::Impl::applyPromptDraft (const juce::String& prompt, double durationSec, int variants)
{
    state.prompt = prompt;
    if (isDraftLength (durationSec))
        state.durationSec = durationSec;
    if (isDraftCount (variants))
        state.variants = variants;
}

void SessionController::Impl::applyPlayRecipe (const session_command::ApplyPlayRecipe& c)
{
    applyPlayRecipeOptions (state.playRecipe, c.recipe.prompt, c.recipe.durationSec, c.recipe.variants, c.recipe.options);
}

void SessionController::Impl::handleCommand (const SessionCommand& command)
{
    // Overload resolution picks the handler from the payload type, so a new command type needs its
    // own handle overload to compile.
    std::visit ([this] (const auto& c) { handle (c); }, command.payload);
}

void SessionController::Impl::handle (const session_command::Connect&)
{
    connectEngine (nullptr);
    // Lowered whatever the outcome, so that the user can try to connect again after a failure.
    connectPending = false;
}

void SessionController::Impl::handle (const session_command::LocateEngine& c) { locateEngine (c.engineFolder); }
void SessionController::Impl::handle (const session_command::RepairConnection& c) { repairConnection (c); }

void SessionController::Impl::handle (const session_command::SetPromptDraft& c)
{
    applyPromptDraft (c);
    markDirty (500);
    publishView();
}

void SessionController::Impl::handle (const session_command::CancelJob&) { cancelActiveJob(); }

void SessionController::Impl::handle (const session_command::ClearGenerationSource&)
{
    // Emptied before keepOptionsDraft, which copies the source into the options and into the saved
    // mode draft.
    state.source = {};
    keepOptionsDraft();
    markDirty (500);
    publishView();
}

void SessionController::Impl::handle (const session_command::ApplyPlayRecipe& c)
{
    applyPlayRecipe (c);
    markDirty (500);
    publishView();
}

void SessionController::Impl::handle (const session_command::SetSelectFirstResult& c) { selectFirstResult = c.selectFirst; }

void SessionController::Impl::keepOptionsDraft()
{
    // Must come before saveModeDraft, or the draft would keep options that still carry the
    // previous source.
    setSource (state.options, state.source);
    saveModeDraft (modeDrafts, state.options, state.source);
}

void SessionController::Impl::cancelActiveJob()
{
    if (! state.jobActive || state.jobId.isEmpty() || ! state.connected)
        return;
    const auto reply = jobs.cancel (state.jobId);
    if (session_replies::is2xx (reply.status))
    {
        // A 2xx reply only means that the engine took the request. The job is not marked as ended
        // here; the immediate poll fetches its state.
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
    if (state.connected && lease.isHealthDue())
    {
        if (env.stateFolderOverride.isNotEmpty() || checkSavedState())
        {
            checkHealth();
        }
        else
        {
            // The session stays connected but not ready, so the check is tried again in 2000 ms.
            // Without the new deadline the old one would stay overdue and bring a round every 50
            // ms.
            state.ready = false;
            state.userMessage = state.recoveryMessage;
            lease.scheduleHealth (2000);
            publishView();
        }
    }

    // The argument is true when no job is active and the poll serves only to recover results.
    if (state.connected && (state.jobActive || state.resultsRecoveryPending) && jobs.isPollDue())
        pollJob (! state.jobActive);

    if (dirty && now() >= saveDue)
        saveSession();
}

// A round sleeps until the earliest deadline of the idle work: the health check while connected (the
// lease heartbeat goes out with it, and a health check always falls due before the heartbeat does),
// the job's poll while one is active or its results are being recovered, the save of a changed
// session. With none it sleeps until a command arrives. A deadline the idle work left in the past (its
// work could not run) keeps the round at 50 ms instead of spinning.
int SessionController::Impl::roundWaitMs()
{
    constexpr int overdueRoundMs = 50;
    std::optional<double> earliest;
    const auto consider = [&earliest] (bool applies, double due) {
        if (applies && (! earliest.has_value() || due < *earliest))
            earliest = due;
    };
    // These conditions must match those in doIdleWork. A deadline missing here could be slept
    // through; one that doIdleWork does not serve would keep the rounds at 50 ms.
    consider (state.connected, lease.nextHealthDue());
    consider (state.connected && (state.jobActive || state.resultsRecoveryPending), jobs.nextPollDue());
    consider (dirty, saveDue);
    if (! earliest.has_value())
        return -1;
    const double until = *earliest - now();
    // Rounded up so that the thread does not wake just before the deadline: 12.4 ms gives 13 and
    // 0.3 ms gives 1, while a deadline 5 ms in the past gives 50.
    return until > 0 ? std::max (1, (int) std::ceil (until)) : overdueRoundMs;
}

void SessionController::Impl::runExitSteps()
{
    // Requests of the orderly exit (the lease release) go out again; they are short.
    http.clearCancel();
    {
        const juce::ScopedLock g (queueLock);
        // Only drafts are taken over, in queue order, so the latest one wins; other commands
        // waiting here are discarded unrun. After a required restart nothing is applied.
        for (const auto& command : queue)
        {
            if (state.connection.restartRequired)
                break;
            if (const auto* c = command.as<session_command::SetPromptDraft>())
            {
                applyPromptDraft (*c);
                dirty = true;
            }
            else if (const auto* r = command.as<session_command::ApplyPlayRecipe>())
            {
                applyPlayRecipe (*r);
                dirty = true;
            }
            else if (const auto* o = command.as<session_command::ChangeGenerationOptions>())
            {
                // Takes only the options. A source id in the command is not looked up;
                // keepOptionsDraft writes the current source into them instead.
                state.options = o->options;
                keepOptionsDraft();
                dirty = true;
            }
        }
        queue.clear();
    }

    // Saves without waiting for saveDue, as no later round will come. A session that was not
    // restored is not saved, so that its state cannot replace the stored one.
    if (dirty && state.sessionRestored && savedConnectionUnchanged())
        saveSession();

    // Comes after the save and relies on the cancel having been lifted at the top.
    releaseLease();
}
} // namespace marrowick
