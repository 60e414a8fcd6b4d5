// The preview control on the workbench: what the preview holds (a selected sound or a source),
// selecting, SOURCE / RESULT switches that resume where the other sound was, seeking, playing and
// stopping, the preview's reports and the thumbnails the tiles ask for.
#include "braxel/Workbench.h"

#include "braxel/WorkbenchPainting.h"
#include "braxel/workbench/PreviewControl.h"

namespace marrowick
{
using C = WorkbenchControl;

void Workbench::connectPreviewControls()
{
    juce::Component::SafePointer<Workbench> weak (this);
    preview->onReport = [weak] {
        if (weak != nullptr)
            weak->takePreviewReport();
    };

    review.onClick = [this] {
        if (view.braxelResults.empty())
            return;
        setWorkspaceMode (view.jobSurface == "play" ? WorkbenchMode::play : WorkbenchMode::braxel);
        selectSound (view.braxelResults.front().artifactId);
    };

    sourceToggle.onClick = [this] { previewSelection (true); };
    resultToggle.onClick = [this] { previewSelection (false); };
    editSource.onClick = [this] {
        // Without a source the button leads to the source chooser, which the file menus bring.
        if (view.source.valid)
            previewSource();
        refreshControls();
    };

    row[(size_t) C::transport].onClick = [this] {
        preview->togglePlayback();
        refreshControls();
    };
    row[(size_t) C::stop].onClick = [this] {
        preview->stopAndRewind();
        refreshControls();
    };
    seekBar->onSeek = [this] (double fraction) {
        if (const auto seconds = seekBarSeek (fraction, preview->lengthSec()))
            preview->seekToSeconds (*seconds);
    };
    volumeSlider.onValueChange = [this] { preview->setGain ((float) juce::jlimit (0.0, 1.0, volumeSlider.getValue())); };

    regionEditor->onRegionChange = [this] (double start, double end) {
        auto& options = flow.composer.options;
        options.startSec = start;
        options.endSec = end;
        syncRecipe();
        // The refresh that follows shows the region in the start and end fields.
        apply (pushOptions (flow, flowContext()));
    };
}

void Workbench::selectSound (const juce::String& soundId)
{
    notices.failedSelectionDeadline = 0.0;
    notices.errorText.clear();
    flow.selectFirstNewResult = false;
    resumePosition = -1.0;
    resumePlaying = false;
    previewShowsSource = previewSourceFromRecord = false;
    pendingSelection = soundId;
    view.selectedId = soundId;

    const auto step = selectSoundStep (soundId, preview->key());
    if (step.stopAndRewind)
        preview->stopAndRewind();
    if (step.restart)
        preview->resume();

    if (session != nullptr)
    {
        session->setSelectFirstResult (false);
        session->selectResult (soundId);
    }
    refreshControls();
    repaint();
}

void Workbench::previewSelection (bool fromSource)
{
    const auto selected = selectedSound (view);
    std::optional<GenerationSource> recorded;
    if (selected)
        if (const auto found = jobSources.find (selected->jobId); found != jobSources.end())
            recorded = found->second;

    const auto plan = planPreviewSelection (fromSource, selected, recorded, view.source, preview->positionSec(), preview->isPlaying());
    if (plan.previewSourceView)
        previewSourceView = *plan.previewSourceView;
    if (plan.previewSourceView || plan.load)
        previewSourceFromRecord = plan.sourceFromRecord;
    if (! plan.load)
        return;
    resumePosition = plan.resumePosition;
    resumePlaying = plan.resumePlaying;
    previewShowsSource = plan.showsSource;
    preview->load (plan.key, plan.file, 0.0, false);
    refreshControls();
    repaint();
}

void Workbench::previewSource()
{
    previewShowsSource = true;
    previewSourceFromRecord = false;
    resumePlaying = false;
    resumePosition = -1.0;
    previewSourceView = view.source;
    preview->load (sourcePreviewKey (view.source), view.source.file, view.source.duration, false);
}

void Workbench::previewSound (const SoundItem& sound, bool autoplay)
{
    preview->load (sound.artifactId, sound.file, sound.duration, autoplay);
    previewShowsSource = previewSourceFromRecord = false;
    ensureWaveform (sound);
}

void Workbench::takePreviewReport()
{
    const auto step = resumeAfterLoad (resumePosition, resumePlaying, preview->lengthSec());
    if (step.seekTo)
        preview->seekToSeconds (*step.seekTo);
    if (step.play)
        preview->resume();
    resumePosition = -1.0;
    refreshControls();
    repaint();
}

double Workbench::effectiveDuration() const { return marrowick::effectiveDuration (previewStatus(), flow.composer.options); }

void Workbench::mouseDown (const juce::MouseEvent& e)
{
    if (mode != WorkbenchMode::play && mode != WorkbenchMode::braxel)
        return;
    const auto seconds = waveformClickSeek (e.position, composerWaveArea (layout.previewArea), preview->lengthSec(), effectiveDuration());
    if (! seconds)
        return;
    preview->seekToSeconds (*seconds);
    refreshControls();
    repaint();
}
} // namespace marrowick
