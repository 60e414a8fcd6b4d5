/*
 * Ties the project's edit cycle, engine, renders and generation together by binding their hooks to
 * one another, and passes on what concerns the views through hooks that may be empty. File work
 * goes to the job pool; its results come back through a locked queue that is emptied on the
 * message thread. A shared pointer to the controller serves as its sign of life: closing resets
 * it, and whatever was posted but has not run by then is dropped.
 */
#include "lab/LabController.h"

#include "lab/WorkspacePackageSteps.h"
#include "model/ProjectPackage.h"

#include <algorithm>

namespace marrowick::lab
{
// The edit cycle is built from the engine and the clock, so both must stay declared before it in
// the class.
LabController::LabController (juce::AudioDeviceManager& devices, AlertPresenter& alertPresenter, MillisecondClock millisecondClock)
    : clock (millisecondClock ? std::move (millisecondClock) : systemMillisecondClock()),
      alerts (alertPresenter),
      labEngine (devices),
      cycle (labEngine, clock),
      self (std::make_shared<LabController*> (this))
{
    bindOwnHooks();
}

LabController::~LabController()
{
    close();
}

void LabController::call (const std::function<void()>& hook)
{
    if (hook)
        hook();
}

void LabController::bindOwnHooks()
{
    // The hooks whose work is the controller's own; the page binds those of its views.
    cycle.hooks.ensureProjectFolder = [this] { return ensureProjectFolder (*this); };
    cycle.hooks.rereadPitchTime = [this] (bool dropShownClip) { renders.reread (dropShownClip); };
    cycle.hooks.renderPitchTime = [this] (const juce::String& clipId) { renders.renderClip (clipId); };
    // The audition plays through the generation workspace's preview.
    renders.hooks.playAudition = [this] (const juce::File& file, double startSec) {
        // A start after zero needs the callback that takes a position; when the host has not set
        // it, the file plays through the plain preview instead.
        if (startSec > 0.0 && handOff.onPreviewFileFrom)
            handOff.onPreviewFileFrom (file.getFullPathName(), startSec);
        else if (handOff.onPreviewFile)
            handOff.onPreviewFile (file.getFullPathName());
    };
    renders.hooks.auditionPosition = [this] (const juce::File& file) -> std::optional<double> {
        if (handOff.onPreviewPosition)
            return handOff.onPreviewPosition (file.getFullPathName());
        // No host answers for the preview, so the position is unknown rather than zero.
        return std::nullopt;
    };
    renders.hooks.isAuditionPlaying = [this] { return handOff.onIsPreviewPlaying && handOff.onIsPreviewPlaying(); };
    transportCommands.hooks.isAuditionPlaying = [this] { return handOff.onIsPreviewPlaying && handOff.onIsPreviewPlaying(); };
    transportCommands.hooks.stopAudition = [this] { call (handOff.onStopPreview); };
    projectRenders.hooks.addRender = [this] (const SourceItem& render, int64_t frame) { addSourceItem (render, {}, frame); };
    // A new render joins the ADD SOUND panel's list of the project's renders.
    projectRenders.hooks.rendersChanged = [this] {
        call (hooks.sourceEntriesChanged);
        listProjectRenders();
    };
    bindGenerationHooks();
    opener.hooks.projectAdopted = [this] {
        // The clips the candidates were to replace belong to the project that went.
        labRun.dropReplacements();
        rememberLastProject (*this);
        call (hooks.projectOpened);
    };
}

void LabController::start (bool reopenLastProject)
{
    if (reopenLastProject)
        restoreLastProject (*this, reference());
    else
        startNewProject (newProject ("Untitled", 44100));
}

void LabController::close()
{
    if (closed)
        return;
    // Set before anything else, so that a second call, such as the destructor's after an explicit
    // close, returns at once.
    closed = true;
    // Unsaved edits go into the recovery journal; it and a save still queued run before the job
    // thread stops. Other jobs see their cancel flags; the one running finishes its step.
    cadence.keepUnsavedEdits();
    pool.shutdown();
    // Reset only after the pool has stopped, because post() copies this pointer on the job thread.
    // From here on, callbacks still waiting in the message queue find their weak reference expired
    // and do nothing.
    self.reset();
}

void LabController::tick (double nowMs)
{
    labEngine.drainRetired();
    cadence.tick (nowMs);
}

bool LabController::waitForJobs (int timeoutMs) const
{
    const auto start = juce::Time::getMillisecondCounter();
    while (pool.pendingJobs() > 0)
    {
        // The unsigned difference stays right when the 32-bit counter wraps: from 4294967290 to 10
        // it gives 16. With jobs pending, a timeout of zero returns false without sleeping.
        if ((int64_t) (juce::Time::getMillisecondCounter() - start) >= (int64_t) timeoutMs)
            return false;
        juce::Thread::sleep (10);
    }
    return true;
}

WorkspaceReference LabController::reference()
{
    // The returned function holds no ownership and checks again at each call, so callers should
    // resolve it when they need the services and not keep the pointer.
    std::weak_ptr<LabController*> weak = self;
    return [weak]() -> LabWorkspaceServices* {
        const auto alive = weak.lock();
        return alive != nullptr ? static_cast<LabWorkspaceServices*> (*alive) : nullptr;
    };
}

void LabController::setStatus (const juce::String& sentence, StatusKind kind)
{
    cycle.setStatus (sentence, kind);
    call (hooks.repaintPage);
}

void LabController::showAlert (const AlertRequest& request, std::function<void (int)> onResult)
{
    alerts.showAlert (request, std::move (onResult));
}

void LabController::post (std::function<void()> work)
{
    // Called from the job thread too: only the weak reference and the queue are read here.
    std::weak_ptr<LabController*> weak = self;
    {
        const std::scoped_lock hold (posted->lock);
        posted->work.push_back (std::move (work));
    }
    // Each callback runs the oldest queued work, not necessarily the work it was posted with,
    // which keeps the order of posting even when runPostedResults() has already taken some. A
    // callback left over then finds the queue empty. The captured pointer keeps the queue alive
    // without the controller.
    juce::MessageManager::callAsync ([weak, queue = posted] {
        if (weak.lock() == nullptr)
            return;
        if (auto oldest = queue->takeOldest())
            oldest();
    });
}

std::function<void()> LabController::PostedResults::takeOldest()
{
    // The lock covers only the removal; the work runs after it is released and may therefore post
    // again without a deadlock.
    const std::scoped_lock hold (lock);
    if (work.empty())
        return {};
    auto oldest = std::move (work.front());
    work.pop_front();
    return oldest;
}

void LabController::runPostedResults()
{
    if (closed)
        return;
    // Work posted by the work being run is taken in the same loop.
    while (auto oldest = posted->takeOldest())
        oldest();
}

void LabController::runInBackground (std::function<void()> job)
{
    pool.runInBackground (std::move (job));
}

void LabController::runFileKeepingInBackground (std::function<void()> job)
{
    // The job never sees the pool's cancel flag, so once started it runs to its end even while the
    // controller closes.
    pool.addUrgent ([job = std::move (job)] (const std::atomic<bool>&) { job(); });
}

bool LabController::openProjectFolder (const juce::File& folder)
{
    openProject (folder);
    // True says that the opening was requested, not that the project could be read.
    return true;
}

void LabController::openProject (const juce::File& folder)
{
    opener.openProjectInBackground (folder, true, {});
}

// Playback stops and everything kept for the old project goes before the new one is adopted; the
// views hear of it only afterwards, when project() already gives the new one. The clipboard is
// left alone, so clips can be pasted across projects.
void LabController::startNewProject (const Project& p)
{
    labEngine.stopAndRewind();
    peakTables.clear();
    peaksRequested.clear();
    opener.forgetMediaStatus();
    labRun.dropReplacements();
    cycle.adoptProject (p, {}, {});
    call (hooks.projectStarted);
    cycle.refreshControls();
}

void LabController::resetToNewProject (const juce::String& name)
{
    startNewProject (newProject (name, 44100));
}

void LabController::adoptUnsavedProject (const Project& p, const juce::File& folder)
{
    opener.adoptAndVerify (p, folder);
    // Unsaved, but already in the journal it came from: no autosave is due until the next edit.
    cycle.history.markUnsaved();
    cycle.history.clearAutosaveDeadline();
}

void LabController::setGenerationStatus (const LabGenerationStatus& status)
{
    generation = status;
    labRun.setStatus (status);
    call (hooks.generationStatusChanged);
}

// Both lists are stored before anyone is told. The waiting audition and the fetched sounds come
// last, since the new entries may be what brings their files.
void LabController::setSourceEntries (std::vector<SourceItem> library, std::vector<SourceItem> results)
{
    librarySources = std::move (library);
    resultSources = std::move (results);
    call (hooks.sourceEntriesChanged);
    labRun.setCandidates (resultSources);
    startPendingAudition();
    importRetrievedSounds();
}
} // namespace marrowick::lab
