// The workbench's side of the session: taking each published view, the 20 Hz timer with the
// start-up cover, and refreshControls, which puts the control rules' record onto the children.
#include "braxel/Workbench.h"

#include "braxel/PromptInfo.h"
#include "braxel/workbench/PreviewControl.h"
#include "braxel/workbench/QuickStartMarker.h"
#include "braxel/workbench/SelectionPreview.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick
{
using visual::Role;
using C = WorkbenchControl;

namespace
{
bool isRegionOperation (const juce::String& op) { return op == "inpaint" || op == "continue"; }
} // namespace

void Workbench::applySessionView (const SessionView& newView)
{
    // 1-5: the timed texts of the view (failed selection, error, message, export).
    takeViewNotices (notices, view, newView, mode, now(), pendingSelection);
    // 6-7.
    const bool keep = keepsSelection (pendingSelection, newView);
    view = newView;

    // 8-9: the engine location's and the connection repair's answers.
    recovery->sessionViewChanged (view);
    // 10: the source each job was made from, for its results.
    if (view.jobId.isNotEmpty() && view.jobSource.valid)
        jobSources[view.jobId] = view.jobSource;
    // 11: the controls keep showing the user's choice until the session confirms it.
    if (! keep)
        view.selectedId = pendingSelection;

    // 12: nothing is taken before the session is restored and the start-up facts are known.
    if (! flow.draftsLoaded && (! view.sessionRestored || ! startupFactsKnown))
    {
        refreshControls();
        return;
    }

    // 13: the first restored view.
    if (! flow.draftsLoaded)
    {
        if (takeFirstRestoredView (quickStart, view, session != nullptr))
            writeMarker ("pending");
        takeRestoredDrafts (flow, view, mode);
        if (mode == WorkbenchMode::play || mode == WorkbenchMode::braxel)
            loadComposerIntoControls();
        lastSourceId = sourceIdentity (view.source);
    }

    const bool braxel = mode == WorkbenchMode::braxel;
    const auto& op = flow.composer.options.operation;

    // 14: the operation the session has now confirmed.
    bool skipSourceSteps = false;
    if (takeEchoedOperation (flow, view, mode) && braxel)
    {
        syncRecipe();
        if (op != "text")
        {
            if (view.source.valid)
                previewSource();
            else
                skipSourceSteps = true;
        }
    }

    // 15: another source.
    // A local WAV has no artifact id; its bytes tell it apart.
    if (! skipSourceSteps && view.source.valid && sourceIdentity (view.source) != lastSourceId)
    {
        if (view.jobActive)
            flow.selectFirstNewResult = false;
        lastSourceId = sourceIdentity (view.source);
        flow.composer.options.startSec = view.options.startSec;
        flow.composer.options.endSec = view.options.endSec;
        if (braxel)
        {
            syncRecipe();
            if (op != "text")
                previewSource();
            resized();
        }
    }

    // 16: the source previewed once after the drafts are loaded.
    if (! sourcePreviewedOnce)
    {
        sourcePreviewedOnce = true;
        const bool noSelection = ! selectedSound (view).has_value();
        if (braxel && view.source.valid && (isRegionOperation (op) || (noSelection && op != "text")))
            previewSource();
    }

    // 17: the selected sound in the preview.
    const auto step = previewForSelection (view, mode, keep, pendingSelection, previewStatus(), flow.selectFirstNewResult,
                                           flow.resultIdsAtGenerate);
    if (step.load)
        previewSound (step.sound, step.autoplay);
    if (step.clearPending)
        pendingSelection.clear();
    if (step.clearSelectFirstNewResult)
        flow.selectFirstNewResult = false;

    // 18: the LAB's share of the view.
    const bool playFailureChanged = view.playFailureCounter != seenPlayFailureCounter;
    seenPlayFailureCounter = view.playFailureCounter;
    lab->takeSessionView (view, playFailureChanged ? view.playFailureId : juce::String());

    // 19.
    refreshFilteredLibrary();
    refreshControls();
    repaint();
}

void Workbench::timerCallback()
{
    // 1: the start-up cover.
    if (overlay.active() && isShowing())
    {
        if (const auto step = overlay.tick (view, now(), true))
        {
            if (! overlayFocusAsked)
            {
                // The cover was shown before the window was on screen; it takes the focus once it is.
                overlayFocusAsked = true;
                startup.grabKeyboardFocus();
            }
            // A window the desktop activates only later misses the first request; the cover then
            // takes the focus once its window is the active one (never activating the window itself).
            if (startup.isVisible() && ! startup.hasKeyboardFocus (false))
                if (auto* peer = getPeer(); peer != nullptr && peer->isFocused())
                    startup.grabKeyboardFocus();
            startup.setStage (step->stage, step->elapsedMs, step->text);
            if (step->stage == StartupSurface::hidden)
            {
                startup.giveAwayKeyboardFocus();
                repaint();
            }
        }
    }

    // 3-4: the preview's position (the transport's text is one of the control rules).
    const double length = preview->lengthSec();
    seekBar->setProgress (length > 0.0 ? juce::jlimit (0.0, 1.0, preview->positionSec() / length) : 0.0);
    seekBar->setOnDarkStage (mode != WorkbenchMode::library);

    // 5: the whole workspace is repainted on every tick, since the stage clock, the playhead and
    // the Library footer's clock are painted by the workspace itself and move with the preview.
    refreshControls();
    repaint();
}

StatusLine Workbench::statusLine() const { return marrowick::statusLine (view, notices, mode, preview->failed(), now()); }

juce::String Workbench::engineStatusText() const { return marrowick::engineStatusText (view); }

PreviewStatus Workbench::previewStatus() const
{
    PreviewStatus p;
    p.key = preview->key();
    p.showsSource = previewShowsSource;
    p.sourceFromRecord = previewSourceFromRecord;
    p.playing = preview->isPlaying();
    p.failed = preview->failed();
    p.lengthSec = preview->lengthSec();
    p.outputDevice = preview->canPlay();
    return p;
}

WorkbenchState Workbench::workbenchState() const
{
    WorkbenchState s;
    s.mode = mode;
    s.sessionExists = session != nullptr;
    describeFlow (flow, s);
    s.recipeMessage = recipe->message();
    s.advancedVisible = advancedShown;
    s.volumeSliderShown = volumeShown;
    if (const auto selected = selectedSound (view))
        s.selectedSourceKnown = jobSources.count (selected->jobId) > 0;
    s.preview = previewStatus();
    s.library = library;
    s.labUndoPosition = lab->undoPosition();
    s.labCanRedo = lab->canRedo();
    s.overlayEnded = ! overlay.active();
    s.quickStart = quickStart;
    return s;
}

void Workbench::refreshControls()
{
    const auto state = workbenchState();
    const auto controls = marrowick::refreshControls (view, state);
    applyControls (controls);

    if (controls.recipeFallsBackToSound)
    {
        auto options = flow.composer.options;
        options.modelId = "small-sfx";
        apply (recipeChanged (flow, flowContext(), options, flow.composer.durationOf (mode), flow.composer.candidates));
    }
}

void Workbench::applyControls (const WorkbenchControls& c)
{
    for (size_t i = 0; i < c.controls.size(); ++i)
    {
        auto* child = control ((C) i);
        if (child == nullptr)
            continue;
        const auto& s = c.controls[i];
        child->setVisible (s.visible);
        child->setEnabled (s.enabled);
        if (s.title.isNotEmpty())
            child->setTitle (s.title);
        if (auto* tip = dynamic_cast<juce::SettableTooltipClient*> (child); tip != nullptr && s.tooltip.isNotEmpty())
            tip->setTooltip (s.tooltip);
        if (auto* b = dynamic_cast<juce::Button*> (child))
        {
            b->setToggleState (s.toggled, juce::dontSendNotification);
            if (s.text.isNotEmpty())
                b->setButtonText (s.text);
            if (s.componentId.isNotEmpty() && b->getName() != s.componentId)
            {
                b->setName (s.componentId);
                b->repaint();
            }
        }
        else if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
        {
            // A field the user is typing in keeps what they type, as long as it means the number to show.
            if (s.text.isNotEmpty() && fieldTakesText (editor->getText(), s.text, editor->hasKeyboardFocus (true)))
                editor->setText (s.text, false);
        }
        else if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && s.text.isNotEmpty())
            label->setText (s.text, juce::dontSendNotification);
    }
    for (size_t i = 0; i < resultTiles.size(); ++i)
        resultTiles[i]->setVisible (c.resultTiles[i].visible);
    for (size_t i = 0; i < libraryTiles.size(); ++i)
        libraryTiles[i]->setVisible (c.libraryTiles[i].visible);

    variationSlider.setRange (c.variationSlider.minimum, c.variationSlider.maximum, 0.01);
    variationSlider.setValue (c.variationSlider.value, juce::dontSendNotification);
    continuationSlider.setRange (c.continuationSlider.minimum, c.continuationSlider.maximum, 0.01);
    continuationSlider.setValue (c.continuationSlider.value, juce::dontSendNotification);
    regionEditor->setRegion (c.region);
    recipe->setMusicAvailable (c.musicModelEnabled);

    prompt.setReadOnly (c.promptReadOnly);
    const auto counter = PromptInfo::of (flow.composer.prompt).statusText();
    promptCounter.setText (counter, juce::dontSendNotification);
    promptCounter.setColour (juce::Label::textColourId, visual::colour (c.promptTooLong ? Role::alert : Role::muted));
    prompt.setDescription (counter);

    const auto line = statusLine();
    status.setText (line.text, juce::dontSendNotification);
    status.setColour (juce::Label::textColourId, visual::colour (line.warning ? Role::alert : Role::muted));
    status.setVisible (statusLabelVisible (line, mode));
    refreshCards();
    refreshTiles();
}

void Workbench::writeMarker (const juce::String& word)
{
    if (markerFile == juce::File() || ! services.runInBackground)
        return;
    // A failed write is not reported and changes no flag back.
    services.runInBackground ([marker = markerFile, word] { (void) writeQuickStartMarker (marker, word); });
}

void Workbench::markQuickStartCompleted()
{
    if (marrowick::markQuickStartCompleted (quickStart, view, session != nullptr, markerFile))
        writeMarker ("completed");
    refreshControls();
}
} // namespace marrowick
