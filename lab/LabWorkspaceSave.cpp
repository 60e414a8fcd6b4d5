#include "lab/LabWorkspace.h"

#include "lab/WorkspacePackageSteps.h"
#include "model/LabRoot.h"
#include "model/ProjectPackage.h"
#include "model/RecoveryJournal.h"

namespace marrowick::lab
{
void LabWorkspace::saveProject()
{
    if (! ensureProjectFolder (*this))
        return;  // its sentence is already showing
    auto& project = cycle.project();
    project.uiState.leftFrame = timelineView.view.viewStart;
    project.uiState.pixelsPerSecond = timelineView.view.pixelsPerSecond;

    // The write is verified and made durable, which takes its time: it runs on the job thread
    // on a copy; edits made meanwhile stay unsaved.
    auto copy = std::make_shared<Project> (project);
    const auto folder = cycle.projectFolder();
    const auto generation = cycle.generation();
    std::weak_ptr<LabWorkspace*> weak = self;
    pool.add ([weak, copy, folder, generation] (const std::atomic<bool>& cancelled) {
        if (cancelled.load())
            return;
        const auto saved = saveToPackage (*copy, folder);
        juce::MessageManager::callAsync ([weak, copy, generation, saved] {
            const auto alive = weak.lock();
            if (alive == nullptr)
                return;
            auto& page = **alive;
            if (page.cycle.generation() != generation)
                return;  // the project was replaced meanwhile
            if (saved.failed())
            {
                page.setStatus (saved.getErrorMessage(), StatusKind::error);
                return;
            }
            auto& current = page.cycle.project();
            current.updatedAt = copy->updatedAt;
            if (current.revision == copy->revision)
            {
                page.cycle.history.markSaved();
                deleteRecoveryJournal (labRoot(), current.projectId);
            }
            rememberLastProject (page);
            page.setStatus ("Project saved.", StatusKind::information);
        });
    });
}
} // namespace marrowick::lab
