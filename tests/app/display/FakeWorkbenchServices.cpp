/*
 * Builds the services a test hands to the workbench, with callbacks that record into the fake or
 * read from it.
 */
#include "FakeWorkbenchServices.h"

#include "BuildRevision.h"
#include "app/Diagnostics.h"
#include "app/UiPreferences.h"
#include "support/WorkbenchPlainParts.h"

namespace qvtest
{
// Several callbacks capture this, so the fake must neither move nor be destroyed while the
// returned services are in use.
marrowick::WorkbenchServices FakeWorkbenchServices::services()
{
    marrowick::WorkbenchServices s;
    s.runInBackground = [this] (std::function<void()> job) { pending.push_back (std::move (job)); };
    s.copyToClipboard = [this] (const juce::String& text) {
        clipboard = text;
        ++copies;
    };
    s.reducedMotion = [this] { return reducedMotion; };
    s.clock = [this] { return now; };
    s.diagnosticsReport = [] (bool showLocalPaths, const marrowick::SessionView& view) {
        return marrowick::diagnosticsReport (showLocalPaths, view, marrowick::buildRevision);
    };
    s.saveAppearance = [] (marrowick::visual::Theme theme) { (void) marrowick::writeUiPreferences (theme); };
    s.parts = withPlainParts ({});
    return s;
}

int FakeWorkbenchServices::runPending()
{
    // The queue is emptied before any job runs, so a job that queues another leaves it for the
    // next call and outside this count.
    auto jobs = std::move (pending);
    pending.clear();
    for (auto& job : jobs)
        job();
    return static_cast<int> (jobs.size());
}
} // namespace qvtest
