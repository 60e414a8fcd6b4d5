#include "lab/RecoveryCadence.h"

#include "model/RecoveryJournal.h"

namespace marrowick::lab
{
bool RecoveryCadence::tick (LabEditCycle& cycle, const juce::File& labRoot, double nowMs)
{
    const auto deadline = cycle.history.autosaveDeadline();
    const bool due = (deadline > 0.0 && nowMs >= deadline) || (retryAt > 0.0 && nowMs >= retryAt);
    if (! due)
        return false;
    cycle.history.clearAutosaveDeadline();
    retryAt = 0.0;
    if (! cycle.history.hasUnsavedChanges() || cycle.projectFolder() == juce::File())
        return false;
    const auto written = writeRecoveryJournal (labRoot, cycle.project(), cycle.projectFolder().getFullPathName());
    if (written.wasOk())
        return true;
    retryAt = nowMs + retryDelayMs;
    cycle.setStatus (written.getErrorMessage() + " Unsaved edits are still in memory; retrying.", StatusKind::error);
    return false;
}
} // namespace marrowick::lab
