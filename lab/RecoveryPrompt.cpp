/*
 * Finds unsaved changes left by an earlier run and lets the user restore, discard or postpone
 * them. offerRecovery scans the journals and shows the alert; the answer arrives later in
 * answerRecoveryPrompt, which either hands the entry to applyRestoredRecovery or queues the
 * journal's deletion. Since the workspace may be gone by then, the callbacks reach it through a
 * reference that is asked anew each time.
 */
#include "lab/RecoveryPrompt.h"

#include "model/LabRoot.h"
#include "model/RecoveryJournal.h"

namespace marrowick::lab
{
AlertRequest recoveryPromptFor (const RecoveryEntry& entry)
{
    AlertRequest request;
    request.icon = AlertRequest::Icon::information;
    request.title = "Restore unsaved LAB changes?";
    request.message = "\"" + entry.project.title + "\" has changes from " + entry.journalTime.formatted ("%d %b %Y, %H:%M")
                      + " that were never saved (LAB closed or stopped first).\n\n"
                        "Restore opens the project with those changes, unsaved. Discard keeps the last saved version.";
    // The order matters: answerRecoveryPrompt reads 1 as the first button and 2 as the second.
    // "Later" needs no branch there, so its journal stays.
    request.buttons = { "Restore", "Discard", "Later" };
    return request;
}

void offerRecovery (LabWorkspaceServices& workspace, WorkspaceReference self)
{
    const auto root = labRoot();
    if (root == juce::File() || ! root.isDirectory())
        return;
    const auto entries = scanRecoveryJournals (root);
    if (entries.empty())
        return;
    // Copied, not referenced, because the list ends with this function while the alert's callback
    // still needs the entry.
    const auto entry = entries.front();
    workspace.showAlert (recoveryPromptFor (entry),
                         [self = std::move (self), entry] (int result) { answerRecoveryPrompt (result, self, entry); });
}

void answerRecoveryPrompt (int result, const WorkspaceReference& workspace, const RecoveryEntry& entry)
{
    auto* alive = workspace ? workspace() : nullptr;
    if (alive == nullptr)
        return;
    if (result == 1)
    {
        applyRestoredRecovery (*alive, entry);
    }
    else if (result == 2)
    {
        // The journal goes on the job thread, among the journal writes; the sentence follows once
        // it is gone. The job thread stops before the workspace goes, so it may post to it.
        auto& services = *alive;
        services.runFileKeepingInBackground ([&services, workspace, projectId = entry.project.projectId] {
            deleteRecoveryJournal (labRoot(), projectId);
            // The posted call runs later still, so it asks the reference again instead of using
            // `services`.
            services.post ([workspace] {
                if (auto* still = workspace ? workspace() : nullptr)
                    still->setStatus ("Unsaved changes discarded. The saved project is unchanged.", StatusKind::information);
            });
        });
    }
}

void applyRestoredRecovery (LabWorkspaceServices& workspace, const RecoveryEntry& entry)
{
    // Checked before anything is adopted, so a refusal leaves the open project and the journal as
    // they were.
    if (! entry.packageFolder.isDirectory())
    {
        workspace.setStatus ("The project folder of the unsaved changes is gone; nothing was restored.", StatusKind::error);
        return;
    }
    workspace.adoptUnsavedProject (entry.project, entry.packageFolder);
    workspace.setStatus ("Restored the unsaved changes of " + entry.project.title + ". Save (Ctrl+S) to keep them.",
                         StatusKind::information);
}
} // namespace marrowick::lab
