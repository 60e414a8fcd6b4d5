// What the workbench does for the LAB it hosts: the LAB's requests become session commands, and
// the single files it previews play through the workbench's own preview.
#include "braxel/Workbench.h"

namespace marrowick
{
void Workbench::connectForLab()
{
    send ({ WorkbenchCommand::connect() });
}

void Workbench::selectSoundForPlay (const juce::String& soundId)
{
    // Not quiet: the LAB needs the file and says so when the fetch fails.
    send ({ WorkbenchCommand::selectForPlay (soundId, false) });
}

void Workbench::bounceToLibrary (const juce::File& file, const juce::String& name, const juce::var& lineage,
                                 const juce::String& requestId)
{
    if (session != nullptr)
        session->bounceFileToLibrary (file, name, lineage, requestId);
}

void Workbench::useAsBraxelSource (const juce::File& file)
{
    setWorkspaceMode (WorkbenchMode::braxel);
    if (mode != WorkbenchMode::braxel || ! switchToAudioOperation())
        return;
    send ({ WorkbenchCommand::chooseSourceFile (file) });
}

void Workbench::generateForLab (const juce::String& prompt, double durationSec, int variants, const GenerationOptions& options)
{
    if (session != nullptr)
        session->generateForLab (prompt, durationSec, variants, options);
}

void Workbench::cancelLabJob()
{
    // A BRAXEL job keeps running whatever the LAB asks.
    if (view.jobActive && view.jobSurface == "lab")
        send ({ WorkbenchCommand::cancelJob() });
}

void Workbench::showEngineSetup()
{
    recovery->showConnectionRecovery();
}

void Workbench::previewLabFile (const juce::String& path)
{
    // Replaces whatever BRAXEL played; selecting a sound afterwards loads that sound again.
    previewShowsSource = previewSourceFromRecord = false;
    resumePosition = -1.0;
    resumePlaying = false;
    preview->load ("lab:" + path, juce::File (path), 0.0, true);
    refreshControls();
    repaint();
}

void Workbench::stopPreview()
{
    preview->stopAndRewind();
    refreshControls();
}

bool Workbench::isPreviewPlaying() const { return preview->isPlaying(); }

std::vector<float> Workbench::waveformFor (const juce::String& soundId)
{
    const auto known = [this, &soundId]() -> const SoundItem* {
        for (const auto* list : { &view.braxelResults, &view.labResults, &view.libraryItems })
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
