// What the controller does for the LAB it hosts: the LAB's requests become session commands, and
// the single files it previews play through the workspace's own preview.
#include "braxel/WorkbenchController.h"

namespace marrowick
{
void WorkbenchController::connectForLab() { send ({ WorkbenchCommand::connect() }); }

void WorkbenchController::selectSoundForPlay (const juce::String& soundId)
{
    // Not quiet: the LAB needs the file and says so when the fetch fails.
    send ({ WorkbenchCommand::selectForPlay (soundId, false) });
}

void WorkbenchController::bounceToLibrary (const juce::File& file, const juce::String& name, const juce::var& lineage,
                                           const juce::String& requestId)
{
    if (session != nullptr)
        session->bounceFileToLibrary (file, name, lineage, requestId);
}

void WorkbenchController::useAsBraxelSource (const juce::File& file)
{
    setWorkspaceMode (WorkbenchMode::braxel);
    if (mode_ != WorkbenchMode::braxel || ! switchToAudioOperation())
        return;
    send ({ WorkbenchCommand::chooseSourceFile (file) });
}

void WorkbenchController::generateForLab (const juce::String& prompt, double durationSec, int variants,
                                          const GenerationOptions& options)
{
    if (session != nullptr)
        session->generateForLab (prompt, durationSec, variants, options);
}

void WorkbenchController::cancelLabJob()
{
    // A BRAXEL job keeps running whatever the LAB asks.
    if (view_.jobActive && view_.jobSurface == "lab")
        send ({ WorkbenchCommand::cancelJob() });
}

void WorkbenchController::showEngineSetup() { hooks.openConnectionRecovery(); }

void WorkbenchController::previewLabFile (const juce::String& path) { previewLabFileFrom (path, 0.0); }

void WorkbenchController::previewLabFileFrom (const juce::String& path, double startSec)
{
    // Replaces whatever BRAXEL played; selecting a sound afterwards loads that sound again.
    showsSource = sourceFromRecord = false;
    resumePosition = -1.0;
    resumePlaying = false;
    labPreviewStart = startSec;
    if (startSec > 0.0)
        player->playFrom ("lab:" + path, juce::File (path), startSec);
    else
        player->load ("lab:" + path, juce::File (path), 0.0, true);
    refreshAndRepaint();
}

void WorkbenchController::stopPreview()
{
    player->stopAndRewind();
    hooks.refreshControls();
}

bool WorkbenchController::isPreviewPlaying() const { return player->isPlaying(); }

std::optional<double> WorkbenchController::labPreviewPosition (const juce::String& path) const
{
    if (player->key() != "lab:" + path)
        return std::nullopt;
    if (player->isPlaying())
        return player->positionSec();
    // Loaded in the background: until its report it starts where it was asked to (when it can play).
    const bool preparing = player->state().file == juce::File() && player->lengthSec() <= 0.0 && ! player->failed();
    if (preparing && player->canPlay())
        return labPreviewStart;
    return std::nullopt;
}

std::vector<float> WorkbenchController::waveformFor (const juce::String& soundId)
{
    const auto known = [this, &soundId]() -> const SoundItem* {
        for (const auto* list : { &view_.braxelResults, &view_.labResults, &view_.libraryItems })
            for (const auto& sound : *list)
                if (sound.artifactId == soundId)
                    return &sound;
        return nullptr;
    }();
    if (known != nullptr)
        ensureWaveform (*known);
    if (const auto* peaks = waveforms->peaksOf (soundId))
        return *peaks;
    return {};
}
} // namespace marrowick
