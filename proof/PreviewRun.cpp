/*
 * Captures the workspace's pages and recipe states at three window sizes, checks that a trip
 * between pages keeps the draft, and ends the program with a result. runPreview is the way in: it
 * runs the navigation check, saves the state, lets the capture helpers change the live composer
 * options and page for each size, runs the interaction check and puts the saved values back. The
 * helpers do not restore those options themselves, so a call from elsewhere must save and restore
 * them.
 */
#include "proof/PreviewRun.h"

#include "proof/ConnectionProof.h"
#include "proof/GenerationFlowCaptures.h"
#include "proof/InteractionRun.h"
#include "proof/RunFiles.h"

namespace marrowick
{
namespace
{
using C = WorkbenchControl;

// A control that does not exist counts as hidden. isVisible reports the component's own flag, not
// whether its parents are showing.
bool controlVisible (Workbench& workbench, C c)
{
    auto* child = workbench.control (c);
    return child != nullptr && child->isVisible();
}

void showResultView (WorkbenchController& ctl)
{
    auto view = ctl.sourceViewState();
    view.shown = view.fromRecord = false;
    ctl.setSourceViewState (view);
}

// The text recipe the page and loop captures start from.
GenerationOptions& textRecipe (WorkbenchController& ctl)
{
    // A reference into the live composer, so what callers write through the returned options
    // changes the draft itself; runPreview restores it at the end.
    auto& options = ctl.flow().composer.options;
    options.operation = "text";
    options.sampleClass = {};
    return options;
}

void capturePages (Workbench& workbench, const juce::File& folder, int width, int height)
{
    auto& ctl = workbench.controller();
    const char* prefixes[] = { "braxel-", "library-list-", "library-gallery-" };
    // The rounds are the BRAXEL page, the Library as a list and the Library as a gallery, the last
    // being the only one with the list view off.
    for (int k = 0; k < 3; ++k)
    {
        ctl.setModeDirectly (k == 0 ? WorkbenchMode::braxel : WorkbenchMode::library);
        ctl.setListView (k != 2);
        textRecipe (ctl).loop = false;
        workbench.syncRecipeControls();
        // The refresh asks for the thumbnails of the Library items on the page; they may come
        // after this capture.
        layoutAt (workbench, width, height);
        captureWorkspaceAs (workbench, folder, prefixes[k]);
    }
}

void captureLoops (Workbench& workbench, const juce::File& folder, int width, int height)
{
    auto& ctl = workbench.controller();
    const char* prefixes[] = { "play-oneshot-", "braxel-loop-", "play-loop-" };
    // Round 0 is PLAY without a loop, round 1 BRAXEL with one and round 2 PLAY with one. The
    // recipe is written after the page is set, so it stands whatever the switch did to the
    // options. Eight beats at 150 BPM last 8 x 60 / 150 = 3.2 seconds.
    for (int k = 0; k < 3; ++k)
    {
        ctl.setModeDirectly (k == 1 ? WorkbenchMode::braxel : WorkbenchMode::play);
        auto& options = textRecipe (ctl);
        options.loop = k >= 1;
        options.bpm = 150.0;
        options.beats = 8;
        options.rootMidi = 60;
        showResultView (ctl);
        layoutAt (workbench, width, height);
        workbench.syncRecipeControls();
        workbench.refreshControls();
        workbench.resized();
        captureWorkspaceAs (workbench, folder, prefixes[k]);
    }
}

void captureSourceEditors (Workbench& workbench, const juce::File& folder, int width, int height)
{
    auto& ctl = workbench.controller();
    ctl.setModeDirectly (WorkbenchMode::braxel);
    // The SOURCE view shows the session's source, and the preview holds it.
    ctl.previewSource();
    const double d = ctl.sessionSourceCopy().duration;
    const char* prefixes[] = { "inpaint-editor-", "continue-editor-", "advanced-panel-" };
    for (int k = 0; k < 3; ++k)
    {
        auto& options = ctl.flow().composer.options;
        options.operation = k == 1 ? "continue" : "inpaint";
        options.startSec = d * 0.25;
        // Inpainting marks the middle half of the source, while continuing ends 4 seconds past it,
        // capped at 120. A 20-second source gives 5 to 15 for inpainting and an end of 24 for
        // continuing; one of 118 seconds ends at 120 and not 122.
        options.endSec = k == 1 ? std::min (d + 4.0, 120.0) : d * 0.75;
        showSourceEditorState (workbench, width, height, k == 2);
        captureWorkspaceAs (workbench, folder, prefixes[k]);
        // Closed after each capture so that the panel opened in the last round does not show in
        // the captures at the next size.
        workbench.hideAdvancedPanel();
    }
}

void writeNavigationProof (const juce::File& folder, bool playTextAndNoEditOverlay, bool preserved)
{
    // release() passes the object to the juce::var, which counts references to it; if the
    // unique_ptr kept it, it would be deleted twice.
    auto proof = std::make_unique<juce::DynamicObject>();
    proof->setProperty ("passed", playTextAndNoEditOverlay && preserved);
    proof->setProperty ("playTextAndNoEditOverlay", playTextAndNoEditOverlay);
    proof->setProperty ("braxelDraftAndSourcePreserved", preserved);
    (void) writeRunJson (folder.getChildFile ("navigation-proof.json"), juce::var (proof.release()));
}
} // namespace

BraxelDraft braxelDraftOf (Workbench& workbench)
{
    auto& ctl = workbench.controller();
    const auto& options = ctl.flow().composer.options;
    return { workbench.promptEditor().getText(), options.operation, ctl.sessionSourceCopy().sha256, options.startSec,
             options.endSec };
}

bool checkNavigation (Workbench& workbench, const juce::File& folder)
{
    const auto page = workbench.workspaceMode();
    if (page != WorkbenchMode::braxel)
        workbench.setWorkspaceMode (WorkbenchMode::braxel);
    // Read only once the workspace is on BRAXEL, so both drafts compared are taken on the same
    // page. The comparison is exact, including the two times, as an untouched draft must come back
    // unchanged.
    const auto before = braxelDraftOf (workbench);

    workbench.setWorkspaceMode (WorkbenchMode::play);
    const bool playText = workbench.controller().flow().composer.options.operation == "text"
                          && ! controlVisible (workbench, C::regionEditor) && ! controlVisible (workbench, C::sourceToggle);

    workbench.setWorkspaceMode (WorkbenchMode::braxel);
    const bool preserved = braxelDraftOf (workbench) == before;
    if (page != WorkbenchMode::braxel)
        workbench.setWorkspaceMode (page);

    writeNavigationProof (folder, playText, preserved);
    return playText && preserved;
}

void runPreview (RunContext& run)
{
    auto& workbench = run.workbench;
    auto& ctl = workbench.controller();
    const auto folder = run.state.previewRunFolder;
    (void) folder.createDirectory();
    (void) writeRunJson (folder.getChildFile ("connection-proof.json"),
                         connectionProof (workbench.sessionView().ready, (int) workbench.sessionView().libraryItems.size()));

    const bool navigationPassed = checkNavigation (workbench, folder);

    const auto savedOptions = ctl.flow().composer.options;
    // The selected sound goes into the preview only when its file is on disk; otherwise the
    // preview is left as it is.
    if (const auto selected = ctl.selectedSoundItem(); selected && isOnDisk (*selected))
        ctl.preview().load (selected->artifactId, selected->file, selected->duration, false);
    showResultView (ctl);
    const auto savedBounds = workbench.getBounds();
    const auto savedPage = ctl.mode();
    const bool savedListView = ctl.libraryState().listView;

    for (const auto& [width, height] : { std::pair { 1920, 1080 }, std::pair { 1440, 900 }, std::pair { 1280, 800 } })
    {
        capturePages (workbench, folder, width, height);
        captureLoops (workbench, folder, width, height);
        // Without a valid source there is no duration to place the regions by, so these three
        // captures are left out.
        if (workbench.sessionView().source.valid)
            captureSourceEditors (workbench, folder, width, height);
    }

    // Runs even when the navigation check failed, so both results are produced. The return value
    // is touched only on failure.
    const bool interactionPassed = runInteraction (folder, workbench.style());
    if (! navigationPassed || ! interactionPassed)
        run.ending.setReturnValue (1);

    // The options, page and list view go back before the refresh and the layout, so the controls
    // are redrawn from the restored values.
    ctl.flow().composer.options = savedOptions;
    ctl.setModeDirectly (savedPage);
    ctl.setListView (savedListView);
    workbench.setBounds (savedBounds);
    workbench.refreshControls();
    workbench.resized();
    run.ending.requestQuit();
}
} // namespace marrowick
