// What the workbench draws itself: the backdrop, the header of the modes, the composer stage of
// PLAY and BRAXEL or the Library header, and the notice toast over the children.
#include "braxel/Workbench.h"

#include "visual/PeakBars.h"
#include "visual/Palette.h"

namespace marrowick
{
using C = WorkbenchControl;

// Gathers everything the composer stage draws into one value, so paintComposer needs no access to
// the workbench or its controller. paint calls it afresh for each PLAY or BRAXEL pass.
ComposerScene Workbench::composerScene() const
{
    const auto& view = ctl->view();
    const auto& preview = ctl->preview();
    ComposerScene s;
    s.mode = ctl->mode();
    s.options = ctl->flow().composer.options;
    // Only the scene's copy is changed; the composer's own options keep their operation for the
    // other modes.
    if (s.mode == WorkbenchMode::play)
        s.options.operation = "text";
    s.selected = ctl->selectedSoundItem();
    if (s.selected)
    {
        // The tile index is the sound's position among the tiles: with A, B and C shown and C
        // selected it becomes 2. A selected sound that is not among them leaves the index at its
        // default.
        const auto shown = tileSounds (view);
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i].artifactId == s.selected->artifactId)
                s.tileIndex = (int) i;
    }
    s.showsSource = ctl->previewShowsSource();
    s.sourceFromRecord = ctl->previewSourceFromRecord();
    s.sourceSet = view.source.valid;
    s.sourceTitle = view.source.title;
    s.sourceDurationSec = view.source.duration;
    s.regionEditorShowing = regionEditor->isVisible();
    // The selection is tested first because it may be empty, and dereferencing it then would be
    // undefined.
    s.previewOfSelected = s.selected && preview.key() == s.selected->artifactId;
    s.previewFailed = preview.failed();
    s.previewLengthSec = preview.lengthSec();
    s.positionSec = preview.positionSec();

    // The source carries its own peaks; a sound shows its thumbnail once the cache has it.
    if (s.showsSource && view.source.valid)
        s.previewPeaks = [peaks = std::vector<float> (view.source.peaks.begin(), view.source.peaks.end())] (
                             juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour) {
            drawPeakBars (g, peaks, area, colour);
        };
    else if (s.selected)
        if (const auto* peaks = ctl->peaksOf (s.selected->artifactId))
            s.previewPeaks = [peaks = *peaks] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour) {
                // The peaks are captured by value, so the scene's painter does not depend on the
                // cache entry staying in place. With no thumbnail yet, previewPeaks stays empty.
                drawPeakBars (g, peaks, area, colour);
            };
    return s;
}

// Collects the inputs of paint and paintOverChildren as plain values that can be held against the
// last requested painting. Anything new that those two draw needs a field here too, or a change in
// it alone would go unnoticed.
WorkbenchPaintedState Workbench::paintedState() const
{
    const auto& view = ctl->view();
    const auto& preview = ctl->preview();
    WorkbenchPaintedState s;
    s.theme = visual::currentTheme();
    s.overlayActive = overlay.active();
    s.mode = ctl->mode();
    s.promptExpanded = promptExpanded;
    s.engineReady = view.ready;
    s.engineConnected = view.connected;
    s.libraryTitle = libraryTitle (ctl->libraryFilter());
    s.libraryCount = (int) ctl->libraryListing().size();
    s.libraryPage = ctl->libraryState().page;
    s.selected = ctl->selectedSoundItem();
    s.positionSec = preview.positionSec();
    s.lengthSec = preview.lengthSec();
    // Unlike in composerScene, the operation is not replaced for PLAY; the mode is recorded beside
    // it.
    s.options = ctl->flow().composer.options;
    if (s.selected)
    {
        const auto shown = tileSounds (view);
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i].artifactId == s.selected->artifactId)
                s.tileIndex = (int) i;
        s.selectedPeaks = ctl->peaksOf (s.selected->artifactId);
    }
    s.showsSource = ctl->previewShowsSource();
    s.sourceFromRecord = ctl->previewSourceFromRecord();
    s.sourceSet = view.source.valid;
    s.sourceTitle = view.source.title;
    s.sourceDurationSec = view.source.duration;
    s.sourcePeaks = view.source.peaks;
    s.regionEditorShowing = regionEditor->isVisible();
    s.previewOfSelected = s.selected && preview.key() == s.selected->artifactId;
    s.previewFailed = preview.failed();
    // Read from the button itself, so the visibility must be applied before this state is taken.
    s.cancelShown = row[(size_t) C::cancel].isVisible();
    // Depends on the clock as well as the notices, so this value can change with time alone.
    s.notice = currentNotice (ctl->notices(), ctl->now());
    return s;
}

void Workbench::repaintWorkspace()
{
    // The state is noted when the repaint is requested, as repaint only marks the area dirty and
    // paint runs later, reading the live state again.
    paintRequested = paintedState();
    repaint();
}

// Besides drawing, this stores the waveform's rectangle that paintComposer returns, which other
// code needs to place clicks on the stage. Library mode and the start-up cover leave the previous
// rectangle as it was.
void Workbench::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    paintBackdrop (g, bounds);
    if (overlay.active())
        return;
    const auto mode = ctl->mode();
    const auto& view = ctl->view();
    paintModeHeader (g, bounds,
                     { mode, layout.navBar, layout[C::engine], layout[C::open], view.ready, view.connected });
    if (mode == WorkbenchMode::library)
    {
        // The listing supplies the title, count and page; the selection and preview times are
        // added afterwards.
        auto header = libraryHeaderScene (layout, ctl->libraryFilter(), (int) ctl->libraryListing().size(), ctl->libraryState().page);
        header.selected = ctl->selectedSoundItem();
        header.positionSec = ctl->preview().positionSec();
        header.lengthSec = ctl->preview().lengthSec();
        paintLibraryHeader (g, bounds, header);
    }
    else if (mode == WorkbenchMode::play || mode == WorkbenchMode::braxel)
        stageWaveform = paintComposer (g, composerScene(),
                                       { layout.modeRow, layout.previewArea, layout.recipeArea, layout[C::transport], layout[C::stop],
                                         row[(size_t) C::cancel].isVisible() ? layout[C::cancel] : juce::Rectangle<int>() });
}

void Workbench::paintOverChildren (juce::Graphics& g)
{
    // JUCE calls this after the children have painted, which puts the toast above buttons and
    // tiles. It is held back while the start-up cover is active.
    if (! overlay.active())
        paintNoticeToast (g, getLocalBounds(), currentNotice (ctl->notices(), ctl->now()));
}
} // namespace marrowick
