/*
 * Puts a synthetic source into the live workbench, captures its source editor in three states at
 * two sizes, and then puts the session back. The session source, composer options, source view and
 * preview are shared with the rest of the program, so they are saved before the first change and
 * restored after the last capture.
 */
#include "proof/GenerationFlowCaptures.h"

#include "proof/RunContext.h"
#include "proof/RunSnapshots.h"

#include <cmath>

namespace marrowick
{
std::array<float, 256> proofSourcePeaks()
{
    std::array<float, 256> peaks {};
    for (size_t i = 0; i < peaks.size(); ++i)
    {
        const auto x = (double) i;
        // The fixed sine and decay make the same picture on each run. At i = 14 the sine is about
        // 0.9995 and the decay 0.916, which gives a peak of about 0.88.
        peaks[i] = (float) (std::abs (std::sin (0.11 * x)) * 0.8 * std::exp (-x / 160.0) + 0.15);
    }
    return peaks;
}

void showSourceEditorState (Workbench& workbench, int width, int height, bool advancedPanel)
{
    layoutAt (workbench, width, height);
    workbench.syncRecipeControls();
    workbench.refreshControls();
    workbench.resized();
    if (advancedPanel)
    {
        // This is a copy, so the three values set for the panel do not reach the composer's own
        // options.
        auto options = workbench.controller().flow().composer.options;
        options.operation = "text";
        options.rootMidi = 60;
        options.bpm = 120.0;
        workbench.showAdvancedPanel (options);
    }
}

void captureWorkspaceAs (Workbench& workbench, const juce::File& folder, const juce::String& prefix)
{
    const auto name = prefix + juce::String (workbench.getWidth()) + "x" + juce::String (workbench.getHeight()) + ".png";
    (void) writeComponentSnapshot (workbench, folder.getChildFile (name));
}

void captureGenerationFlow (Workbench& workbench, const juce::String& themeName)
{
    const auto output = workbench.runState().labRunFolder;
    const auto wavs = output.getChildFile ("inputs").findChildFiles (juce::File::findFiles, false, "*.wav");
    if (wavs.isEmpty())
        return;

    auto& ctl = workbench.controller();
    auto& preview = ctl.preview();
    // Plain auto copies here, even from the references these calls hand out, so the edits below
    // leave the saved values alone.
    const auto savedSource = ctl.sessionSourceCopy();
    const auto savedOptions = ctl.flow().composer.options;
    const auto savedSourceView = ctl.sourceViewState();
    const auto savedPreviewKey = preview.key();
    const auto savedAudio = preview.state();

    auto& source = ctl.sessionSourceCopy();
    source.valid = true;
    source.file = wavs.getFirst();
    source.title = "Proof source";
    source.duration = 3.0;
    source.peaks = proofSourcePeaks();

    workbench.setWorkspaceMode (WorkbenchMode::braxel);
    // The SOURCE view shows the session's source, and the preview holds it.
    ctl.previewSource();

    const char* stateNames[] = { "inpaint-editor-", "continue-editor-", "advanced-panel-" };
    for (const auto& [width, height] : { std::pair { 1920, 1080 }, std::pair { 1280, 800 } })
        for (int k = 0; k < 3; ++k)
        {
            auto& options = ctl.flow().composer.options;
            // The inpaint editor and the advanced panel (k = 0 and 2) share the region 0.75 to
            // 2.25 s, which lies inside the 3 s source.
            options.operation = k == 1 ? "continue" : "inpaint";
            options.startSec = 0.75;
            // The continuation adds 4 s after the 3 s source.
            options.endSec = k == 1 ? 7.0 : 2.25;
            showSourceEditorState (workbench, width, height, k == 2);
            captureWorkspaceAs (workbench, output, "appearance-" + themeName + "-" + stateNames[k]);
            // Without this the card from k = 2 could still cover the inpaint editor in the
            // captures of the next size.
            workbench.hideAdvancedPanel();
        }

    ctl.sessionSourceCopy() = savedSource;
    ctl.flow().composer.options = savedOptions;
    ctl.setSourceViewState (savedSourceView);
    // An empty key means the preview held no sound before, so there is nothing to load again.
    if (savedPreviewKey.isEmpty())
        preview.unload();
    else
        preview.load (savedPreviewKey, savedAudio.file, savedAudio.duration, false);
    // Follows the restored options; done earlier, the controls would still show the proof's
    // values.
    workbench.syncRecipeControls();
    layoutAt (workbench, 1920, 1080);
    layoutAt (workbench, 1920, 1080);
}
} // namespace marrowick
