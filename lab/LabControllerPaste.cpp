/*
 * Picks the track a paste starts from, then lets startPaste either finish at once or hand back a
 * job for media that must be carried into the project. Such a job goes to the pool thread for the
 * file work and returns to the message thread for finishPaste, since the cycle is edited there.
 */
#include "lab/LabController.h"

#include "model/ProjectQueries.h"

namespace marrowick::lab
{
void LabController::paste()
{
    const auto& project = cycle.project();
    int index = -1;
    if (const auto* target = findTrack (project, cycle.focusedTrackId))
        index = trackIndex (project, target->trackId);
    // Without a focused track, the topmost track holding a selected clip is used: holders at 4 and
    // 2 give 2. Selected ids whose clip is gone are skipped, and if none is left the paste starts
    // at index 0.
    if (index < 0)
        for (const auto& id : project.uiState.selectedClipIds)
        {
            const Track* holder = nullptr;
            if (findClip (project, id, &holder) != nullptr)
            {
                const auto i = trackIndex (project, holder->trackId);
                index = index < 0 ? i : std::min (index, i);
            }
        }
    auto start = commands::startPaste (cycle, clips, std::max (0, index), labEngine.position());
    if (start.job.has_value())
        runPasteJob (std::move (*start.job));
}

void LabController::runPasteJob (commands::PasteJob job)
{
    auto shared = std::make_shared<commands::PasteJob> (std::move (job));
    // The controller may be gone before the job ends; the weak pointer is locked on the message
    // thread, just before the edit.
    std::weak_ptr<LabController*> weak = self;
    pool.add ([weak, shared] (const std::atomic<bool>& cancelled) {
        if (cancelled.load())
            return;
        auto carried = std::make_shared<CarriedMedia> (carryAssets (shared->assets, shared->projectFolder, shared->projectSampleRate, &cancelled));
        juce::MessageManager::callAsync ([weak, shared, carried] {
            if (const auto alive = weak.lock())
                (void) commands::finishPaste ((*alive)->cycle, *shared, *carried);
        });
    });
}
} // namespace marrowick::lab
