// The controller's session: binding the component's hooks, the start-up facts and the session
// they start, each published view, the state the control rules read, the quick start and notices.
#include "braxel/WorkbenchController.h"

#include "braxel/workbench/ControlRules.h"
#include "braxel/workbench/PreviewControl.h"
#include "braxel/workbench/QuickStartMarker.h"
#include "braxel/workbench/SelectionPreview.h"
#include "braxel/workbench/WorkspaceModes.h"

namespace marrowick
{
namespace
{
// Both operations work on a region of the source, so step 16 of applySessionView previews their
// source even when a sound is selected.
bool isRegionOperation (const juce::String& op) { return op == "inpaint" || op == "continue"; }
} // namespace

// The controller calls most hooks without testing them, so bind asserts that this list is empty. A
// hook added to the struct needs its own line here, or its absence goes unnoticed.
juce::StringArray WorkbenchHooks::unbound() const
{
    juce::StringArray names;
    const auto note = [&names] (bool bound, const char* name) {
        if (! bound)
            names.add (name);
    };
    note (refreshControls != nullptr, "refreshControls");
    note (repaint != nullptr, "repaint");
    note (relayout != nullptr, "relayout");
    note (loadComposer != nullptr, "loadComposer");
    note (syncRecipe != nullptr, "syncRecipe");
    note (showPrompt != nullptr, "showPrompt");
    note (libraryListed != nullptr, "libraryListed");
    note (thumbnailsReady != nullptr, "thumbnailsReady");
    note (viewTaken != nullptr, "viewTaken");
    note (openConnectionRecovery != nullptr, "openConnectionRecovery");
    note (modeChanged != nullptr, "modeChanged");
    return names;
}

WorkbenchController::WorkbenchController (WorkbenchControllerServices s, std::unique_ptr<PreviewPlayer> preview,
                                          std::unique_ptr<WaveformSource> thumbnailSource)
    : services_ (std::move (s)), waveforms (std::move (thumbnailSource)), player (std::move (preview))
{
    jassert (waveforms != nullptr && player != nullptr);
    // The callbacks hold a weak reference, so a report delivered after the controller is gone does
    // nothing.
    juce::WeakReference<WorkbenchController> weak (this);
    waveforms->onReady = [weak] {
        if (weak != nullptr)
            weak->hooks.thumbnailsReady();
    };
    player->onReport = [weak] {
        if (weak != nullptr)
            weak->takePreviewReport();
    };
}

WorkbenchController::~WorkbenchController()
{
    endSession();
    // The LAB is not owned here; the pointer is only dropped, before the player goes.
    lab = nullptr;
    waveforms.reset();
    player.reset();
}

void WorkbenchController::bind (WorkbenchHooks newHooks)
{
    // A hook left out would be a refresh the workspace silently misses.
    jassert (newHooks.unbound().isEmpty());
    hooks = std::move (newHooks);
}

// When either service is missing, default facts are taken at once, and the session is started
// before this returns.
void WorkbenchController::start()
{
    // The first-run test and the marker are file work: the session starts, last, once they are known.
    if (services_.readStartupFacts && services_.runInBackground)
    {
        juce::WeakReference<WorkbenchController> weak (this);
        // The job gets its own copy of the reader and does not touch the controller. The facts
        // return through callAsync, so the weak reference is tested and the members change on the
        // message thread.
        services_.runInBackground ([weak, read = services_.readStartupFacts] {
            auto facts = read();
            juce::MessageManager::callAsync ([weak, facts] {
                if (weak != nullptr)
                    weak->takeStartupFacts (facts);
            });
        });
    }
    else
        takeStartupFacts ({});
}

void WorkbenchController::attachLab (HostedLab* hosted) { lab = hosted; }

// Afterwards send, sendSetupCommand and keepSelected do nothing, as they test for a session first.
void WorkbenchController::endSession() { session.reset(); }

// Counts milliseconds, as notice durations do, so an injected clock must use the same unit.
double WorkbenchController::now() const { return services_.clock ? services_.clock() : juce::Time::getMillisecondCounterHiRes(); }

void WorkbenchController::takeStartupFacts (const WorkbenchStartupFacts& facts)
{
    markerFile = quickStartMarkerFile (facts.stateFolder);
    quickStart.firstRun = facts.quickStart.firstRun;
    quickStart.pending = facts.quickStart.pending;
    quickStart.completed = facts.quickStart.completed;
    // Set before the session starts: a view that arrives while this is false stops at step 12.
    startupFactsKnown = true;
    if (! flow_.draftsLoaded)
        mode_ = initialMode (quickStart);
    startSession();
    hooks.relayout();
    hooks.refreshControls();
}

// Does nothing when a session already exists, so a repeated call cannot replace a running one.
void WorkbenchController::startSession()
{
    if (! services_.makeSession || session != nullptr)
        return;
    juce::WeakReference<WorkbenchController> weak (this);
    session = services_.makeSession (
        [weak] (SessionView newView) {
            if (weak != nullptr)
                weak->applySessionView (newView);
        },
        quickStart.firstRun);
}

void WorkbenchController::applySessionView (const SessionView& newView)
{
    // 1-5: the timed texts of the view (failed selection, error, message, export).
    takeViewNotices (notices_, view_, newView, mode_, now(), pendingSelection);
    // 6-7.
    const bool keep = keepsSelection (pendingSelection, newView);
    // Replaced only now, because the notices above compare the previous view with the new one.
    // From here on view_ is the new view, edited by step 11: if "b" is pending, the session still
    // reports "a" and `keep` is false, selectedId becomes "b" again.
    view_ = newView;

    // 8-9: the engine location's and the connection repair's answers.
    hooks.viewTaken (view_);
    // 10: the source each job was made from, for its results.
    if (view_.jobId.isNotEmpty() && view_.jobSource.valid)
        jobSources[view_.jobId] = view_.jobSource;
    // 11: the controls keep showing the user's choice until the session confirms it.
    if (! keep)
        view_.selectedId = pendingSelection;

    // 12: nothing is taken before the session is restored and the start-up facts are known.
    if (! flow_.draftsLoaded && (! view_.sessionRestored || ! startupFactsKnown))
    {
        // The view is already stored, so the controls can show it; drafts, previews, the LAB and
        // the Library wait for a later view.
        hooks.refreshControls();
        return;
    }

    // 13: the first restored view.
    if (! flow_.draftsLoaded)
    {
        if (takeFirstRestoredView (quickStart, view_, session != nullptr))
            writeMarker ("pending");
        takeRestoredDrafts (flow_, view_, mode_);
        if (mode_ == WorkbenchMode::play || mode_ == WorkbenchMode::braxel)
            hooks.loadComposer();
        // The restored source counts as already seen, so step 15 does not take it for a change and
        // its first preview is left to step 16.
        lastSourceId = sourceIdentity (view_.source);
    }

    const bool braxel = mode_ == WorkbenchMode::braxel;
    // A reference, so the steps below read the operation the flow holds by then, including one
    // changed in step 14.
    const auto& op = flow_.composer.options.operation;

    // 14: the operation the session has now confirmed.
    bool skipSourceSteps = false;
    // The echo is taken in every mode, because it stands first in the test; only the recipe and
    // the preview depend on BRAXEL.
    if (takeEchoedOperation (flow_, view_, mode_) && braxel)
    {
        hooks.syncRecipe();
        if (op != "text")
        {
            if (view_.source.valid)
                previewSource();
            else
                skipSourceSteps = true;
        }
    }

    // 15: another source.
    // A local WAV has no artifact id; its bytes tell it apart.
    if (! skipSourceSteps && view_.source.valid && sourceIdentity (view_.source) != lastSourceId)
    {
        // A source changed while a job runs cancels the selection of that job's first new result.
        if (view_.jobActive)
            flow_.selectFirstNewResult = false;
        // Stored at once, so the next view with the same source skips this block. Only the region
        // is copied from the view; the composer's other options stay as the user set them.
        lastSourceId = sourceIdentity (view_.source);
        flow_.composer.options.startSec = view_.options.startSec;
        flow_.composer.options.endSec = view_.options.endSec;
        if (braxel)
        {
            hooks.syncRecipe();
            if (op != "text")
                previewSource();
            hooks.relayout();
        }
    }

    // 16: the source previewed once after the drafts are loaded.
    if (! sourcePreviewedOnce)
    {
        // Spent on the first view that gets here, even when nothing is previewed. A source that
        // turns up later is handled by step 15.
        sourcePreviewedOnce = true;
        const bool noSelection = ! selectedSound (view_).has_value();
        // With a sound selected, "inpaint" previews the source and "variation" does not; with none
        // selected both do. "text" never does.
        if (braxel && view_.source.valid && (isRegionOperation (op) || (noSelection && op != "text")))
            previewSource();
    }

    // 17: the selected sound in the preview.
    const auto step = previewForSelection (view_, mode_, keep, pendingSelection, previewStatus(), flow_.selectFirstNewResult,
                                           flow_.resultIdsAtGenerate);
    // previewForSelection only decides; its answer is carried out here. It was given the preview's
    // status after steps 14 to 16, so it takes a source they loaded into account.
    if (step.load)
        previewSound (step.sound, step.autoplay);
    if (step.clearPending)
        pendingSelection.clear();
    if (step.clearSelectFirstNewResult)
        flow_.selectFirstNewResult = false;

    // 18: the LAB's share of the view.
    const bool playFailureChanged = view_.playFailureCounter != seenPlayFailureCounter;
    // Each failure reaches the LAB once: when the counter goes from 4 to 5 the id is passed, and
    // the next view, still at 5, passes an empty string. The counter is stored without a LAB too,
    // so one attached later is not told of old failures.
    seenPlayFailureCounter = view_.playFailureCounter;
    if (lab != nullptr)
        lab->takeSessionView (view_, playFailureChanged ? view_.playFailureId : juce::String());

    // 19.
    refreshFilteredLibrary();
    // Comes after the listing is made again, so the controls read the new one.
    refreshAndRepaint();
}

void WorkbenchController::refreshAndRepaint()
{
    hooks.refreshControls();
    hooks.repaint();
}

// Without a session the commands are dropped, not queued.
void WorkbenchController::send (const WorkbenchCommands& commands)
{
    if (session != nullptr)
        sendToSession (*session, commands);
}

void WorkbenchController::sendSetupCommand (const SetupCommand& command)
{
    if (session != nullptr)
        sendToSession (*session, command);
}

// Blocked storage leads to the recovery instead of a connection attempt, whether or not a session
// exists.
void WorkbenchController::connectEngine()
{
    if (storageBlocked (view_))
        hooks.openConnectionRecovery();
    else if (session != nullptr)
        session->connect();
}

// Ignored while a job is active.
void WorkbenchController::reconnectFromQuickStart()
{
    if (session != nullptr && ! view_.jobActive)
        send ({ WorkbenchCommand::connect() });
}

void WorkbenchController::keepSelected()
{
    // Reads the stored view, so a pending choice that step 11 put back counts as the selection.
    if (const auto selected = selectedSound (view_); selected && session != nullptr)
        session->keepResult (selected->artifactId);
}

// Built anew on each call. Without a LAB its undo and redo fields keep their defaults.
WorkbenchState WorkbenchController::state() const
{
    WorkbenchState s;
    s.mode = mode_;
    s.sessionExists = session != nullptr;
    describeFlow (flow_, s);
    // Known only if step 10 recorded a valid source for the job that made the sound.
    if (const auto selected = selectedSound (view_))
        s.selectedSourceKnown = jobSources.count (selected->jobId) > 0;
    s.preview = previewStatus();
    s.library = library;
    if (lab != nullptr)
    {
        s.labUndoPosition = lab->undoPosition();
        s.labCanRedo = lab->canRedo();
    }
    s.quickStart = quickStart;
    return s;
}

StatusLine WorkbenchController::statusLine() const
{
    // Qualified because the member hides the free function of the same name. The current time is
    // passed in, so the line can change between two views.
    return marrowick::statusLine (view_, notices_, mode_, player->failed(), now());
}

juce::String WorkbenchController::engineStatusText() const { return marrowick::engineStatusText (view_); }

void WorkbenchController::showNotice (const juce::String& text, double durationMs)
{
    marrowick::showNotice (notices_, text, now(), durationMs);
    hooks.repaint();
}

void WorkbenchController::writeMarker (const juce::String& word)
{
    // The marker is never written on the calling thread: without a background runner it is
    // skipped. The job copies the file path and the word, so it does not depend on the
    // controller's lifetime.
    if (markerFile == juce::File() || ! services_.runInBackground)
        return;
    // A failed write is not reported and changes no flag back.
    services_.runInBackground ([marker = markerFile, word] { (void) writeQuickStartMarker (marker, word); });
}

// The marker is written only when the free function says so, but the controls are refreshed either
// way.
void WorkbenchController::markQuickStartCompleted()
{
    if (marrowick::markQuickStartCompleted (quickStart, view_, session != nullptr, markerFile))
        writeMarker ("completed");
    hooks.refreshControls();
}

// Calls no hook, so the caller must refresh whatever should show the request.
void WorkbenchController::requestQuickStart() { marrowick::requestQuickStart (quickStart); }
} // namespace marrowick
