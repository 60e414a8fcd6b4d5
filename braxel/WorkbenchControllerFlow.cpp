// The controller's generation flow: the outcome of each flow step, switching the workspace mode,
// and the steps that move the composer to an audio operation or change its source or region.
#include "braxel/WorkbenchController.h"

#include "braxel/workbench/WorkspaceModes.h"

namespace marrowick
{
FlowContext WorkbenchController::flowContext() const { return { view_, mode_, session != nullptr }; }

void WorkbenchController::apply (const FlowOutcome& o)
{
    send (o.commands);
    if (o.openConnectionRecovery)
        hooks.openConnectionRecovery();
    if (o.previewLeavesSource)
    {
        showsSource = sourceFromRecord = false;
        player->unload();
    }
    if (o.promptReplaced)
        hooks.showPrompt();
    if (o.relayout)
        hooks.relayout();
    if (o.refresh)
        refreshAndRepaint();
}

void WorkbenchController::setWorkspaceMode (WorkbenchMode newMode)
{
    const auto s = marrowick::setWorkspaceMode (flow_, mode_, newMode, view_, previewStatus(), session != nullptr);
    if (! s.changed)
        return;
    if (s.stopPreview)
        player->stop();
    if (s.stopLabPlayback && lab != nullptr)
        lab->stopPlayback();
    hooks.modeChanged (s.dropFocus);
    if (s.unloadPreview)
    {
        player->unload();
        showsSource = sourceFromRecord = false;
    }
    if (s.loadSoundId.isNotEmpty())
    {
        double length = 0.0;
        for (const auto& item : view_.libraryItems)
            if (item.artifactId == s.loadSoundId)
                length = item.duration;
        player->load (s.loadSoundId, s.loadSoundFile, length, false);
        showsSource = sourceFromRecord = false;
    }
    send (s.commands);
    if (flow_.draftsLoaded && (mode_ == WorkbenchMode::play || mode_ == WorkbenchMode::braxel))
        hooks.loadComposer();
    hooks.refreshControls();
    hooks.relayout();
    hooks.repaint();
}

bool WorkbenchController::sourceMayBeChosen()
{
    const bool wasText = flow_.composer.options.operation == "text";
    const auto allowed = canGenerate (flow_, flowContext());
    apply (allowed);
    // A text generation has moved to AUDIO TO AUDIO: the composer shows it.
    if (allowed.result && wasText)
    {
        hooks.syncRecipe();
        hooks.loadComposer();
    }
    return allowed.result;
}

bool WorkbenchController::switchToAudioOperation()
{
    if (flow_.composer.options.operation != "text")
        return true;
    const auto switched = selectOperation (flow_, flowContext(), "variation");
    apply (switched);
    if (! switched.result)
        return false;
    hooks.syncRecipe();
    hooks.loadComposer();
    return true;
}

void WorkbenchController::openInBraxel (const juce::String& soundId)
{
    setWorkspaceMode (WorkbenchMode::braxel);
    if (mode_ != WorkbenchMode::braxel)
        return;
    const auto switched = selectOperation (flow_, flowContext(), "variation");
    apply (switched);
    if (! switched.result)
        return;
    hooks.syncRecipe();
    hooks.loadComposer();
    send ({ WorkbenchCommand::chooseSourceArtifact (soundId) });
}

void WorkbenchController::setMusicModel (bool on)
{
    if (mode_ != WorkbenchMode::braxel || ! view_.source.valid || view_.source.modelId.isNotEmpty())
        return;
    if (on && ! view_.musicAvailable)
        return;
    flow_.composer.options.modelId = on ? "small-music" : "";
    apply (pushOptions (flow_, flowContext()));
}

void WorkbenchController::removeSource (const WorkbenchCommands& commands)
{
    // The source only: the session's clear command leaves the other options as they are.
    send (commands);
    lastSourceId.clear();
    showsSource = sourceFromRecord = false;
    player->unload();
    refreshAndRepaint();
}

void WorkbenchController::setRegion (double startSec, double endSec)
{
    auto& options = flow_.composer.options;
    options.startSec = startSec;
    options.endSec = endSec;
    hooks.syncRecipe();
    // The refresh that follows shows the region in the start and end fields.
    apply (pushOptions (flow_, flowContext()));
}
} // namespace marrowick
