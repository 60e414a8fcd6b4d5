#pragma once

#include "lab/LabEditCycle.h"
#include "lab/LabJobPool.h"
#include "model/LabRoot.h"

#include <atomic>
#include <memory>

namespace marrowick::lab
{
// When the recovery journal is written, and the writing itself on the job thread. The LAB timer
// asks on every tick: once the autosave deadline of the first edit since the last journal has
// passed (later edits do not postpone it, so a steady stream of edits is still journalled), a copy
// of the project goes to the job thread as an urgent job, ahead of queued media checks. A failed
// write is reported as a warning when its result comes back and retried every 3000 ms until one
// succeeds. Everything but the job runs on the message thread.
class RecoveryCadence
{
public:
    static constexpr double retryDelayMs = 3000.0;

    using RootLocator = std::function<juce::File()>;

    // The LAB root is looked up on the job thread, for each write.
    RecoveryCadence (LabEditCycle& cycle, LabJobPool& pool, RootLocator locate = labRoot);
    ~RecoveryCadence();

    // Called on every timer tick with the current time; true when it queued a journal write.
    bool tick (double nowMs);

    // A save of the current project is being queued: its job sets the flag once that state is on
    // disk, and a journal write of the same state queued behind it is then skipped.
    std::shared_ptr<std::atomic<bool>> saveQueued();

    // The page is closing: unsaved edits go into the journal before the job thread stops (skipped
    // when a save queued before holds the same state and succeeds).
    void keepUnsavedEdits();

    double retryDeadline() const { return retryAt; }

private:
    void queueJournal (double nowMs);
    void written (const juce::Result& result, int64_t generation, double queuedAtMs);

    struct QueuedSave
    {
        juce::String projectId;
        int64_t revision = -1;
        std::shared_ptr<std::atomic<bool>> succeeded;
    };

    LabEditCycle& cycle;
    LabJobPool& pool;
    RootLocator root;
    double dueAt = 0.0;
    double retryAt = 0.0;
    QueuedSave lastSave;
    std::shared_ptr<RecoveryCadence*> self;
};
} // namespace marrowick::lab
