/*
 * Carries out the project menu, the rename, pan and track menu dialogs, and the opening of
 * projects. Whatever would replace the project goes through confirmDiscardUnsaved, which runs the
 * replacing action and hands it a callback to run once the replacement has ended. Dialog answers
 * arrive later, so the callbacks hold a weak pointer to the controller and look tracks up again by
 * id. openAndVerifyProject is the exception: it opens and checks all media before it returns.
 */
#include "lab/LabController.h"

#include "audio/MediaLoad.h"
#include "lab/ChannelEdits.h"
#include "lab/TimelineTexts.h"
#include "model/LabRoot.h"
#include "model/ProjectQueries.h"
#include "model/RecoveryJournal.h"

namespace marrowick::lab
{
MenuModel LabController::projectMenuModel() const
{
    return projectMenu (cycle.projectFolder(), labEngine.deviceStatusText());
}

void LabController::handleProjectMenuResult (int id)
{
    ProjectMenuActions actions;
    actions.newProject = [this] { newProjectCommand(); };
    actions.openProject = [this] { chooseProjectToOpen(); };
    actions.saveProject = [this] { saveProject(); };
    actions.renameProject = [this] { renameProjectCommand(); };
    actions.revealFolder = [this] { revealProjectFolder(); };
    actions.fitInView = [this] { call (hooks.zoomToFit); };
    lab::handleProjectMenuResult (id, actions);
}

void LabController::newProjectCommand()
{
    // The callback runs last, when the new project is already current, because it compares the
    // current project with the dropped one.
    confirmDiscardUnsaved ([this] (std::function<void()> replaced) {
        resetToNewProject ("Untitled");
        setStatus ("New project. It is created in " + labRoot().getFullPathName() + " when you add a sound or save.",
                   StatusKind::information);
        replaced();
    });
}

void LabController::chooseProjectToOpen()
{
    if (services.projectChooser == nullptr)
        return;
    std::weak_ptr<LabController*> weak = self;
    services.projectChooser->chooseProject (labRoot(), [weak] (const juce::File& chosen) {
        // The chooser may answer after the controller is gone, and an empty file means that there
        // is nothing to open.
        const auto alive = weak.lock();
        if (alive == nullptr || chosen == juce::File())
            return;
        (*alive)->openChosenProject (chosen);
    });
}

void LabController::openChosenProject (const juce::File& chosen)
{
    confirmDiscardUnsaved ([this, chosen] (std::function<void()> replaced) {
        // Both ways of choosing lead to the package folder: picking "project.json" inside a folder
        // gives the same result as picking the folder itself.
        const auto folder = chosen.getFileName() == "project.json" ? chosen.getParentDirectory() : chosen;
        // The callback runs whether or not the open succeeded; it finds out for itself by looking
        // at the unsaved state.
        opener.openProjectInBackground (folder, true, [replaced] (bool) { replaced(); });
    });
}

// Runs the action at once when nothing is unsaved, otherwise after the user agrees. The action
// must call the function it is given when its replacement is over, late or not: the dropped
// project's recovery journal is dealt with there and not before, so a failed open does not cost
// the user the journal.
void LabController::confirmDiscardUnsaved (DiscardAction action)
{
    if (! cycle.history.hasUnsavedChanges())
    {
        // With nothing unsaved there is no follow-up to do, so the action gets an empty callback.
        action ([] {});
        return;
    }
    AlertRequest request;
    request.icon = AlertRequest::Icon::warning;
    request.title = "Discard unsaved LAB edits?";
    request.message = "Edits since the last save are not kept. Saved versions are unaffected.";
    request.buttons = { "Discard", "Cancel" };
    std::weak_ptr<LabController*> weak = self;
    // Taken before the alert, because after the action the cycle already holds the other project.
    const auto droppedId = cycle.project().projectId;
    showAlert (request, [weak, droppedId, action = std::move (action)] (int result) {
        const auto alive = weak.lock();
        // Result 1 is "Discard"; any other result leaves the project and its edits as they are.
        if (alive == nullptr || result != 1)
            return;
        auto& controller = **alive;
        // The folder is compared along with the id: a project with the same id opened from another
        // folder counts as a different one, and the dropped journal is then deleted.
        const auto folderBefore = controller.cycle.projectFolder();
        action ([weak, droppedId, folderBefore] {
            const auto stillAlive = weak.lock();
            if (stillAlive == nullptr)
                return;
            auto& c = **stillAlive;
            if (c.cycle.history.hasUnsavedChanges())
            {
                // The edits stay (the open failed): the autosave keeps them again soon.
                c.cycle.history.markUnsaved();
                return;
            }
            // Reopening the same package with the same project keeps its journal: the project the
            // journal belongs to is still the one open. Queued among the journal writes, so one
            // of the dropped project still waiting cannot bring it back.
            if (droppedId.isNotEmpty() && (c.cycle.project().projectId != droppedId || c.cycle.projectFolder() != folderBefore))
                c.pool.addUrgent ([droppedId] (const std::atomic<bool>&) { deleteRecoveryJournal (labRoot(), droppedId); });
        });
    });
}

void LabController::showRenameDialog (const juce::String& title, const juce::String& currentName,
                                      std::function<void (const juce::String&)> renamed)
{
    if (services.textEntry == nullptr)
        return;
    std::weak_ptr<LabController*> weak = self;
    services.textEntry->enterText (renameRequest (title, currentName), [weak, renamed = std::move (renamed)] (const juce::String& typed) {
        const auto name = renamedText (typed);
        // The renamed callbacks capture the controller directly, so the lock here is what keeps
        // them from running after it is gone. A name that comes out empty changes nothing.
        if (weak.lock() != nullptr && name.isNotEmpty() && renamed)
            renamed (name);
    });
}

void LabController::renameProjectCommand()
{
    showRenameDialog ("Rename project", cycle.project().title, [this] (const juce::String& name) {
        commands::renameProject (cycle, name);
    });
}

void LabController::revealProjectFolder()
{
    // An empty folder means that the project has no package on disk yet, so there is nothing to
    // show.
    const auto folder = cycle.projectFolder();
    if (folder == juce::File() || services.folderReveal == nullptr)
        return;
    if (! services.folderReveal->revealFolder (folder))
        setStatus ("Could not show the project folder in the file browser.", StatusKind::error);
}

void LabController::showPanEntry (const juce::String& trackId)
{
    // The track is needed here just for the current pan text. The answer carries the id instead of
    // the pointer, which edits made while the entry is open could leave dangling.
    const auto* track = findTrack (cycle.project(), trackId);
    if (track == nullptr || services.textEntry == nullptr)
        return;
    std::weak_ptr<LabController*> weak = self;
    services.textEntry->enterText (panEntryRequest (timeline::panText (track->pan)), [weak, trackId] (const juce::String& typed) {
        if (const auto alive = weak.lock())
            commands::applyTypedPan ((*alive)->cycle, trackId, typed);
    });
}

void LabController::handleTrackMenuResult (int id, const juce::String& trackId, TrackMenuActions actions)
{
    // The caller's other actions are kept; the rename is filled in here because it needs the
    // controller's dialog. The id is looked up when the action runs, and captured again for the
    // dialog's answer.
    actions.renameTrack = [this] (const juce::String& track) {
        const auto* found = findTrack (cycle.project(), track);
        if (found == nullptr)
            return;
        showRenameDialog ("Rename track", found->name, [this, track] (const juce::String& name) {
            commands::renameTrack (cycle, track, name);
        });
    };
    lab::handleTrackMenuResult (id, cycle, trackId, actions);
}

// Returns false only when the project itself cannot be opened. A recording that fails to load
// leaves its message in the status line and the result stays true, so callers that need all media
// must look at the status too.
bool LabController::openAndVerifyProject (const juce::File& folder)
{
    if (! opener.openProject (folder, false))
        return false;
    // A copy, so the loop over the assets does not depend on the live project staying unchanged
    // during the calls below.
    const auto project = cycle.project();
    for (const auto& asset : project.assets)
    {
        const auto result = loadProjectMedia (folder, asset, project.projectSampleRate);
        opener.recordMediaStatus (asset.sha256, result.status);
        if (result.status == DecodeResult::loaded && result.asset != nullptr)
            cycle.media[asset.sha256] = result.asset;
        else
            cycle.setStatus (result.message, StatusKind::error);
        // Rebuilt after every asset, loaded or not, so the mix follows the media map as it fills.
        cycle.rebuildEngineGraph();
        cycle.refreshControls();
    }
    // The run goes on before the message loop runs again: missing pitch/time renders are made here.
    (void) renders.renderMissingNow();
    // A problem reported on the way stays visible instead of being covered by the success message.
    if (! cycle.status.isProblem())
        setStatus ("Project opened. All recordings verified.", StatusKind::information);
    return true;
}
} // namespace marrowick::lab
