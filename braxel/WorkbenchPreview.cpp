// The preview controls on the workbench: REVIEW, SOURCE / RESULT, EDIT SOURCE, play and stop,
// seeking on the bar or the stage's waveform, the volume and the region editor, each handed to
// the controller, which holds the preview.
#include "braxel/Workbench.h"

#include "braxel/WorkbenchPainting.h"
#include "braxel/workbench/PreviewControl.h"

namespace marrowick
{
using C = WorkbenchControl;

void Workbench::connectPreviewControls()
{
    auto& c = *ctl;
    review.onClick = [&c] { c.reviewResults(); };
    sourceToggle.onClick = [&c] { c.previewSelection (true); };
    resultToggle.onClick = [&c] { c.previewSelection (false); };
    editSource.onClick = [this, &c] {
        // Without a source the button leads to the source chooser, which the file menus bring.
        if (c.view().source.valid)
            c.previewSource();
        refreshControls();
    };

    row[(size_t) C::transport].onClick = [this, &c] {
        c.preview().togglePlayback();
        refreshControls();
    };
    row[(size_t) C::stop].onClick = [this, &c] {
        c.preview().stopAndRewind();
        refreshControls();
    };
    seekBar->onSeek = [&c] (double fraction) {
        if (const auto seconds = seekBarSeek (fraction, c.preview().lengthSec()))
            c.preview().seekToSeconds (*seconds);
    };
    volumeSlider.onValueChange = [this, &c] { c.preview().setGain ((float) juce::jlimit (0.0, 1.0, volumeSlider.getValue())); };
    regionEditor->onRegionChange = [&c] (double start, double end) { c.setRegion (start, end); };
}

void Workbench::selectSound (const juce::String& soundId) { ctl->selectSound (soundId); }

void Workbench::previewSelection (bool fromSource) { ctl->previewSelection (fromSource); }

double Workbench::effectiveDuration() const { return ctl->effectiveDuration(); }

void Workbench::mouseDown (const juce::MouseEvent& e)
{
    const auto mode = ctl->mode();
    if (mode != WorkbenchMode::play && mode != WorkbenchMode::braxel)
        return;
    auto& preview = ctl->preview();
    const auto seconds = waveformClickSeek (e.position, composerWaveArea (layout.previewArea), preview.lengthSec(), effectiveDuration());
    if (! seconds)
        return;
    preview.seekToSeconds (*seconds);
    refreshControls();
    repaint();
}
} // namespace marrowick
