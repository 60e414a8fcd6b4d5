#include "lab/RecoveryCadence.h"

#include "model/RecoveryJournal.h"

namespace marrowick::lab
{
RecoveryCadence::RecoveryCadence (LabEditCycle& c, LabJobPool& p, RootLocator locate)
    : cycle (c), pool (p), root (std::move (locate)), self (std::make_shared<RecoveryCadence*> (this))
{
}

RecoveryCadence::~RecoveryCadence() = default;

bool RecoveryCadence::tick (double nowMs)
{
    // Each edit moves the history's deadline; only the first one since the last journal counts.
    const auto deadline = cycle.history.autosaveDeadline();
    if (deadline <= 0.0)
        dueAt = 0.0;  // none pending: written, saved or a project adopted since
    else if (dueAt <= 0.0)
        dueAt = deadline;
    const bool due = (dueAt > 0.0 && nowMs >= dueAt) || (retryAt > 0.0 && nowMs >= retryAt);
    if (! due)
        return false;
    cycle.history.clearAutosaveDeadline();
    dueAt = 0.0;
    retryAt = 0.0;
    if (! cycle.history.hasUnsavedChanges() || cycle.projectFolder() == juce::File())
        return false;
    queueJournal (nowMs);
    return true;
}

std::shared_ptr<std::atomic<bool>> RecoveryCadence::saveQueued()
{
    const auto& project = cycle.project();
    lastSave = { project.projectId, project.revision, std::make_shared<std::atomic<bool>> (false) };
    return lastSave.succeeded;
}

void RecoveryCadence::keepUnsavedEdits()
{
    if (cycle.history.hasUnsavedChanges() && cycle.projectFolder() != juce::File())
        queueJournal (0.0);
}

void RecoveryCadence::queueJournal (double nowMs)
{
    // The message thread only copies; the root is looked up, the text made and written on the job thread.
    auto copy = std::make_shared<const Project> (cycle.project());
    const bool sameAsSave = lastSave.succeeded != nullptr && lastSave.projectId == copy->projectId && lastSave.revision == copy->revision;
    const auto savedFirst = sameAsSave ? lastSave.succeeded : nullptr;
    const std::weak_ptr<RecoveryCadence*> weak = self;
    pool.addUrgent ([weak, copy, savedFirst, folder = cycle.projectFolder().getFullPathName(), locate = root,
                     generation = cycle.generation(), nowMs] (const std::atomic<bool>&) {
        if (savedFirst != nullptr && savedFirst->load())
            return;  // the save just before wrote this very state and removed the journal
        const auto result = writeRecoveryJournal (locate(), *copy, folder);
        juce::MessageManager::callAsync ([weak, result, generation, nowMs] {
            if (const auto alive = weak.lock())
                (*alive)->written (result, generation, nowMs);
        });
    });
}

void RecoveryCadence::written (const juce::Result& result, int64_t generation, double queuedAtMs)
{
    if (result.wasOk() || generation != cycle.generation())
        return;  // a failure for a project replaced since concerns edits the user let go
    retryAt = queuedAtMs + retryDelayMs;
    cycle.setStatus (result.getErrorMessage() + " Unsaved edits are still in memory; retrying.", StatusKind::error);
}
} // namespace marrowick::lab
