/*
 * Turns the differences between two session views into texts with deadlines. Failed selections and
 * errors are noticed by their counters, results messages and exports by comparison with the stored
 * view. That comparison finds nothing once the stored view has been replaced, so takeViewNotices
 * has to run first.
 */
#include "braxel/workbench/StatusNotices.h"

#include "braxel/workbench/ErrorText.h"

namespace marrowick
{
namespace
{
WorkbenchMode modeOfActivity (const juce::String& activity, WorkbenchMode current)
{
    if (activity == "braxel")
        return WorkbenchMode::braxel;
    if (activity == "play")
        return WorkbenchMode::play;
    return current;
}
} // namespace

void takeViewNotices (StatusNotices& n,
                      const SessionView& stored,
                      const SessionView& view,
                      WorkbenchMode mode,
                      double now,
                      juce::String& pendingSelection)
{
    // Comparing the counter, not the id, lets a second failure of the same sound start the time
    // again.
    if (view.selectFailureCounter != n.seenFailedSelectionCounter)
    {
        n.seenFailedSelectionCounter = view.selectFailureCounter;
        n.failedSelectionMode = mode;
        n.failedSelectionDeadline = now + StatusNotices::failedSelectionMs;
        // Only the failed sound's own choice is ended; another sound chosen since stays pending.
        if (pendingSelection.isNotEmpty() && pendingSelection == view.selectFailureId)
            pendingSelection.clear();
    }

    if (view.messageCounter != n.seenErrorCounter)
    {
        // Counted as seen even when the filter below drops it, so it is not taken up again with a
        // later view.
        n.seenErrorCounter = view.messageCounter;
        // Errors of LAB work and of the session's own background work are reported elsewhere, and
        // engine failures by the engine button.
        if (view.messageActivity != "background" && view.messageActivity != "lab" && view.userMessage.isNotEmpty()
            && view.userMessage != view.failureMessage)
        {
            n.errorText = prepareErrorText (view.userMessage);
            n.errorMode = modeOfActivity (view.messageActivity, mode);
            n.errorDeadline = now + StatusNotices::errorMs;
        }
    }
    // Outside the counter check: an emptied message removes the text before its deadline.
    if (view.userMessage.isEmpty())
        n.errorText.clear();

    if (view.resultsNotice != stored.resultsNotice && ! view.resultsRecoveryPending && view.resultsNotice.isNotEmpty())
        n.messageDeadline = now + StatusNotices::messageMs;

    if (view.lastExport.isNotEmpty() && view.lastExport != stored.lastExport)
    {
        n.exportMode = mode;
        n.exportDeadline = now + StatusNotices::exportMs;
    }
}

void showNotice (StatusNotices& n, const juce::String& text, double now, double durationMs)
{
    n.notice = text;
    n.noticeDeadline = now + durationMs;
}

// The deadline itself is excluded: a notice shown at 10000 for 4000 ms is gone at 14000.
juce::String currentNotice (const StatusNotices& n, double now) { return now < n.noticeDeadline ? n.notice : juce::String(); }
} // namespace marrowick
