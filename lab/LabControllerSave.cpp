#include "lab/LabController.h"

#include "lab/WorkspacePackageSteps.h"
#include "model/LabRoot.h"
#include "model/ProjectPackage.h"
#include "model/RecoveryJournal.h"

namespace marrowick::lab
{
namespace
{
// What a save job found, handed to its completion.
struct SaveOutcome
{
    juce::Result saved = juce::Result::ok();
    juce::Result remembered = juce::Result::ok();  // "lab-state.json"
};
} // namespace

void LabController::saveProject()
{
    if (! ensureProjectFolder (*this))
        return;  // its sentence is already showing
    auto& project = cycle.project();
    if (hooks.storeViewPosition)
        hooks.storeViewPosition (project.uiState);

    // The write is verified and made durable, which takes its time: it runs on the job thread on a
    // copy, ahead of queued media checks, and is finished even when the page closes before it ran;
    // edits made meanwhile stay unsaved. The journal's removal and "lab-state.json" follow it there.
    auto copy = std::make_shared<Project> (project);
    const auto folder = cycle.projectFolder();
    const auto generation = cycle.generation();
    const auto savedFlag = cadence.saveQueued();
    std::weak_ptr<LabController*> weak = self;
    setStatus ("Saving...", StatusKind::information);
    pool.addUrgent ([weak, copy, folder, generation, savedFlag] (const std::atomic<bool>&) {
        auto outcome = std::make_shared<SaveOutcome>();
        outcome->saved = saveToPackage (*copy, folder);
        if (outcome->saved.wasOk())
        {
            savedFlag->store (true);
            const auto root = labRoot();
            // Every journal queued before this save holds an older or the same state.
            deleteRecoveryJournal (root, copy->projectId);
            outcome->remembered = writeLabState (root, folder);
        }
        juce::MessageManager::callAsync ([weak, copy, generation, outcome] {
            const auto alive = weak.lock();
            if (alive == nullptr)
                return;
            auto& controller = **alive;
            if (controller.cycle.generation() != generation)
                return;  // the project was replaced meanwhile
            if (outcome->saved.failed())
            {
                controller.setStatus (outcome->saved.getErrorMessage(), StatusKind::error);
                return;
            }
            auto& current = controller.cycle.project();
            current.updatedAt = copy->updatedAt;
            if (current.revision == copy->revision)
                controller.cycle.history.markSaved();
            if (outcome->remembered.failed())
                controller.setStatus (outcome->remembered.getErrorMessage(), StatusKind::error);
            else
                controller.setStatus ("Project saved.", StatusKind::information);
        });
    });
}
} // namespace marrowick::lab
