/*
 * Builds the LAB page from its widgets and panels and keeps them in step with the project and the
 * playback engine. Building sets up the controls, stacks them as children and binds the hooks
 * through which the controller reaches the views, and only then starts the controller; destruction
 * closes the controller while the widgets still exist. On a refresh, focus and engine facts go to
 * computeControlState, and its answers go to the widgets. Slider values and box texts are set
 * without notification, so showing a value does not come back as an edit. Timeline, loop and snap
 * settings take their own path, from the transport's view state through applyTransportView. The
 * button and slider tables are matched to their widgets by position, so their order counts.
 */
#include "lab/LabWorkspace.h"
#include "lab/effects/LabFxBrowser.h"

#include "lab/ControlState.h"
#include "lab/LabTexts.h"
#include "lab/PitchTimePanelRules.h"
#include "lab/ViewSettings.h"
#include "lab/mixer/LabMixerView.h"
#include "lab/channel/LabInspector.h"
#include "lab/channel/LabProcessShelf.h"
#include "lab/TimelineColours.h"
#include "model/ProjectQueries.h"
#include "visual/Palette.h"
#include "visual/StyledAlert.h"

namespace marrowick::lab
{
namespace
{
// The id becomes both the component ID and the name of the button. Many buttons share one, so it
// cannot be used to find a particular button.
struct ButtonSpec
{
    const char* text;
    const char* id;
    const char* tooltip;
};

// In the order of LabWorkspace::Button.
constexpr ButtonSpec buttonSpecs[] = {
    { "EDIT", "mode", "EDIT: the timeline (F3 toggles EDIT / MIX)" },
    { "MIX", "mode", "MIX: the channel strips and MASTER (F3)" },
    { "PROCESS", "mode", "Process mode is not available in this build" },
    { "SELECT", "tool", "Select tool: click a clip to select it, drag to move, drag its edges to trim, its top corners to fade" },
    { "SPLIT", "tool", "Split the selected clips at the playhead (S)" },
    { "COPY", "tool", "Copy the selected clips (Ctrl+C); paste at the playhead with Ctrl+V" },
    { "CUT", "tool", "Cut the selected clips (Ctrl+X); the gap stays" },
    { "UNDO", "tool", "Undo (Ctrl+Z); redo with Ctrl+Shift+Z or Ctrl+Y" },
    { "FADE IN", "tool", "Set the selected clip's fade-in to end at the playhead" },
    { "FADE OUT", "tool", "Set the selected clip's fade-out to start at the playhead" },
    { "TRIM", "tool", "Trim the selected clip's start or end to the playhead" },
    { "SNAP v", "tool",
      "Snapping (off by default). With a project tempo: the musical grid (GRID menu) plus clip edges, zero and playhead within 8 px. "
      "Without a tempo: those magnets only. Hold Shift to bypass while dragging; Alt-drag duplicates." },
    { "GRID v", "tool", "Grid: snap resolution (bar, beat, 1/8, 1/16, 1/32), ruler in time or bars and beats, grid lines on or off" },
    { "PROJECT v", "tool", "Project: new, open, save, rename, reveal folder, fit in view" },
    { "Play", "transport", "Play / pause (Space)" },
    { "", "dark:stop", "Stop and return to zero" },
    { "CLIP", "mode", "" },
    { "PITCH / TIME", "mode", "Independent pitch and length for the selected clip (drovelin pitch/time)" },
    { "PROCESS", "mode", "The selected clip's track effects: open an editor, add an effect, Channel Settings" },
    { "ANALYZE", "mode", "Analysis is not available in this build" },
    { "RENDER NEW", "mode", "Render the project offline to a new WAV inside the project (renders/), with provenance" },
    { "EXPORT", "primary", "Render the project offline and save the WAV where you choose" },
    { "PREVIEW", "mode", "Render these settings and play them (not applied yet)" },
    { "A / B", "mode", "Switch the audition between the original clip and the processed version" },
    { "APPLY", "primary", "Apply to the clip on the timeline (the original audio is kept)" },
    { "BYPASS", "mode", "Hear the clip without pitch/time, keeping the settings" },
    { "REVERT", "text", "Remove pitch/time from this clip" },
    { "FIT v", "tool", "Fit the clip to a number of bars of the project tempo (pitch kept); it then follows the tempo" },
    { "", "tool", "Fold the lower panel away for a taller editor, or bring it back (saved with the project)" },
    { "", "dark:loop",
      "Loop (L): cycle playback inside the loop range. Draw the range on the ruler's top strip, or select clips and press P. "
      "While loop is on, Render and Export render exactly the loop range." },
    { "INSPECTOR", "mode", "Channel Inspector (I): the selected track's level, EQ, inserts and pan beside the timeline" },
};
// A missing or extra row stops the build. Only the number is checked: two swapped rows would still
// compile and give each button the other's text and tooltip.
static_assert (std::size (buttonSpecs) == (size_t) LabWorkspace::Button::count);

constexpr int fadeValues[] = { 0, 5, 10, 25, 56, 100, 250, 320, 500, 1000 };

// A panel from the factory, or the plain one when the factory has none.
template <typename Make, typename Fallback>
auto makePanel (const Make& make, const Fallback& fallback)
{
    // An unset factory function tests false and is not called. Both calls must give the same type,
    // or types that the conditional can bring together.
    return make ? make() : fallback();
}

// Used as a temporary in LabWorkspace::showAlert, so it may be gone before the user answers.
// Everything the box needs therefore goes into the options, and the callback is moved on rather
// than kept here.
class StyledAlertPresenter final : public AlertPresenter
{
public:
    explicit StyledAlertPresenter (juce::Component& owner) : parent (owner) {}
    void showAlert (const AlertRequest& request, std::function<void (int)> onResult) override
    {
        // The starting value doubles as the default: a request that is neither a warning nor a
        // question shows the info icon.
        auto icon = juce::MessageBoxIconType::InfoIcon;
        if (request.icon == AlertRequest::Icon::warning)
            icon = juce::MessageBoxIconType::WarningIcon;
        else if (request.icon == AlertRequest::Icon::question)
            icon = juce::MessageBoxIconType::QuestionIcon;
        auto options = juce::MessageBoxOptions().withIconType (icon).withTitle (request.title).withMessage (request.message)
                           .withAssociatedComponent (&parent);
        // withButton returns a changed copy, so the result has to be assigned back or the button
        // would be lost.
        for (const auto& b : request.buttons)
            options = options.withButton (b);
        visual::showStyledAlert (options, std::move (onResult));
    }

private:
    juce::Component& parent;
};
} // namespace

LabWorkspace::LabWorkspace (juce::AudioDeviceManager& devices) : LabWorkspace (devices, Options {})
{
}

// The clock is moved out of the options here, and build moves the sound files and out services out
// later. None of these may be read from the options afterwards.
LabWorkspace::LabWorkspace (juce::AudioDeviceManager& devices, Options options)
    : alertPresenter (options.alerts),
      control (devices, *this, std::move (options.clock))
{
    build (options);
}

// The order of the steps matters. Panels and services come first because addChildren dereferences
// the panels, and all hooks and wiring are in place before control.start, which may already call
// them.
void LabWorkspace::build (Options& options)
{
    setTitle ("LAB");
    setComponentID ("LAB");
    setWantsKeyboardFocus (false);

    const auto fallback = placeholderPanels();
    auto& f = options.panels;
    sourcePanelView = makePanel (f.sourcePanel, fallback.sourcePanel);
    // Noted before the move on the next line, which empties the pointer; after it, nothing would
    // tell a chooser handed in from the desktop one.
    soundFilesHandedIn = options.soundFiles != nullptr;
    soundFiles = soundFilesHandedIn ? std::move (options.soundFiles) : std::shared_ptr<SoundFilesChooser> (makeDesktopSoundFilesChooser());
    reviewShelf = makePanel (f.reviewShelf, fallback.reviewShelf);
    // The render card is the page's own; the factory's plain one stands for nothing now.
    renderCard = std::make_unique<LabRenderCard>();
    // As with the sound files, the origin is recorded before the pointer is moved away.
    outFromHost = options.outServices != nullptr;
    out = outFromHost ? std::move (options.outServices) : makeDesktopOutServices();
    // From here on a missing factory gives the working view, not the placeholder used for the
    // source panel and review shelf. The mixer factory is the only one that is handed the project.
    mixerPanel = f.mixer ? f.mixer (cycle.project()) : std::make_unique<LabMixerView>();
    inspectorView = f.inspector ? f.inspector() : std::make_unique<LabInspector> (actions);
    processShelf = f.processShelf ? f.processShelf() : std::make_unique<LabProcessShelf> (actions);
    effectsBrowser = f.effectsBrowser ? f.effectsBrowser() : std::make_unique<LabFxBrowser>();
    auto& services = control.services;
    // A dialog service left null in the options is replaced by the desktop one, before the
    // controller starts and could need it.
    services.projectChooser = options.projectChooser != nullptr ? options.projectChooser : makeDesktopProjectChooser();
    services.textEntry = options.textEntry != nullptr ? options.textEntry : makeDesktopTextEntryDialog();
    services.folderReveal = options.folderReveal != nullptr ? options.folderReveal : makeDesktopFolderReveal();

    settleControls();
    addChildren();
    bindHooks();
    wireControls();
    wireMixer();
    wireTimeline();
    wireChannelActions();
    wireEffects();
    wireChannelSettings();
    wirePitchTime();
    wireRenders();
    wireSources();

    // The timeline keeps plain pointers to the project and to the controller as its media source.
    // It owns neither, and the destructor clears both.
    timelineView.view.project = &cycle.project();
    timelineView.media = &control;
    timelineView.backdrop = timeline::frameColour();
    timelineView.clampScroll();
    timelineView.repaint();

    // Reopening the last project can report through the hooks and repaint the timeline, so this
    // waits until both are ready.
    control.start (options.reopenLastProject);

    startTimerHz (30);
}

LabWorkspace::~LabWorkspace()
{
    stopTimer();
    // The job thread stops (a save still queued runs first) before any child goes, and nothing it
    // posted reaches the hooks bound to them afterwards.
    control.close();
    // The timeline is a member and outlives this body, so its pointers are cleared here; otherwise
    // it could be left holding the address of something destroyed before it.
    timelineView.media = nullptr;
    timelineView.view.project = nullptr;
}

// Sets texts, ranges, presets and starting values only. Visibility is decided in addChildren, and
// the reactions to clicks are wired later.
void LabWorkspace::settleControls()
{
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& b = buttons[i];
        b.setButtonText (buttonSpecs[i].text);
        b.setComponentID (buttonSpecs[i].id);
        b.setName (buttonSpecs[i].id);
        b.setTooltip (buttonSpecs[i].tooltip);
        b.setMouseClickGrabsKeyboardFocus (false);
        // Relies on the enum order: everything from the first button through project, plus the
        // inspector button. These do not take the keyboard focus at all, while the remaining
        // buttons only refuse it on a mouse click and can still be reached with the keyboard.
        const bool topRow = i <= (size_t) Button::project || i == (size_t) Button::inspector;
        if (topRow)
            b.setWantsKeyboardFocus (false);
    }
    // These start lit, and setting them without notification keeps that from counting as a click.
    for (auto b : { Button::edit, Button::select, Button::clipTab, Button::grid })
        button (b).setToggleState (true, juce::dontSendNotification);
    // A click does not flip the lit state of these buttons by itself; the code sets it from the
    // real state, as applyTransportView does for loop and snap. Otherwise a refused command could
    // leave a button lit.
    for (auto b : { Button::edit, Button::mix, Button::clipTab, Button::pitchTimeTab, Button::processTab, Button::snap, Button::loop,
                    Button::inspector })
        button (b).setClickingTogglesState (false);
    button (Button::processMode).setEnabled (false);
    button (Button::analyzeTab).setEnabled (false);
    add.setTooltip ("Add sound: create from a prompt, or add from Library, files or this project's renders");
    follow.setTooltip ("Follow tempo: when the project tempo changes, this clip keeps its bar position and musical length "
                       "(time-stretched, pitch kept)");
    follow.setMouseClickGrabsKeyboardFocus (false);

    // An empty reset means the slider gets no double-click return value, as for zoom and speaker
    // volume.
    struct SliderSpec
    {
        double low, high, step, value;
        std::optional<double> reset;
        const char* title;
        const char* tooltip;
    };
    // One row per slider, in the order of LabWorkspace::Slider. Length is held as a factor, not a
    // percentage: 0.5 to 2, where 1 is the original length.
    const SliderSpec sliderSpecs[] = {
        { -24, 24, 1, 0, 0.0, "Pitch in semitones", "" },
        { -100, 100, 1, 0, 0.0, "Fine pitch in cents", "" },
        { 0.5, 2, 0.01, 1, 1.0, "Length in percent of the original", "" },
        { 0, 1, 0.001, 0, std::nullopt, "Timeline zoom", "" },
        { 0, 1, 0.01, 0.8, std::nullopt, "Speaker (monitor) volume", "Monitor volume only. Never changes the bounce." },
        { -48, 12, 0.1, 0, 0.0, "Clip gain in dB", "" },
        { -1, 1, 0.01, 0, 0.0, "Track pan", "Track pan (equal-power for mono, balance for stereo)" },
    };
    for (size_t i = 0; i < sliders.size(); ++i)
    {
        auto& s = sliders[i];
        const auto& spec = sliderSpecs[i];
        s.setSliderStyle (juce::Slider::LinearHorizontal);
        s.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // The range comes before the value because setValue limits what it is given to the range
        // in force.
        s.setRange (spec.low, spec.high, spec.step);
        s.setValue (spec.value, juce::dontSendNotification);
        if (spec.reset.has_value())
            s.setDoubleClickReturnValue (true, *spec.reset);
        s.setTitle (spec.title);
        s.setTooltip (spec.tooltip);
        s.setMouseClickGrabsKeyboardFocus (false);
    }
    // Puts the original length in the middle, so halving and doubling each get half of the travel;
    // on a linear scale from 0.5 to 2, the value 1 would sit a third of the way along. It needs
    // the range set in the loop above.
    slider (Slider::length).setSkewFactorFromMidPoint (1.0);

    // The boxes are editable, so the listed presets are suggestions and other values can be typed.
    const auto fill = [] (juce::ComboBox& b, const juce::String& title, const juce::String& tooltip) {
        b.setEditableText (true);
        b.setComponentID ("boxed");
        b.setName ("boxed");
        b.setTitle (title);
        b.setTooltip (tooltip);
    };
    auto& source = box (Box::sourceTempo);
    // Here the tempo itself is the item id, whereas the project tempo box below shifts its ids by
    // one.
    for (auto v : sourceTempoPresets())
        source.addItem (juce::String (v), v);
    fill (source, "Source tempo of the sound",
          "The sound's own tempo in BPM (detected from its name when possible). With Follow tempo, its length follows the project tempo.");
    auto& tempo = box (Box::tempo);
    // Id 1 belongs to "Not set", so each tempo is stored as its value plus one: a preset of 120
    // gets id 121. Code that reads the id has to take the one off again.
    tempo.addItem ("Not set", 1);
    for (auto v : sourceTempoPresets())
        tempo.addItem (juce::String (v) + " BPM", v + 1);
    fill (tempo, "Project tempo",
          "Project tempo in quarter notes per minute. Sets the bars/beats ruler and grid; it never moves or stretches audio. "
          "Type any value from 10 to 400.");
    auto& signature = box (Box::signature);
    int id = 1;
    for (auto text : { "4/4", "3/4", "2/4", "5/4", "6/8", "7/8", "12/8" })
        signature.addItem (text, id++);
    fill (signature, "Time signature", "Time signature for the bars/beats ruler and grid");
    for (auto b : { Box::fadeIn, Box::fadeOut })
    {
        // The one is added because a combo box keeps id 0 for no selection, and 0 ms is among the
        // presets: it gets id 1 and 250 ms gets 251.
        for (auto v : fadeValues)
            box (b).addItem (juce::String (v) + " ms", v + 1);
        fill (box (b), b == Box::fadeIn ? "Fade in duration" : "Fade out duration", "");
    }
    for (auto& b : boxes)
        b.setColour (juce::ComboBox::textColourId, visual::colour (visual::Role::ink));
}

// The order of the calls is the stacking order, with later children in front of earlier ones.
// Moving a line can put a control behind another that overlaps it.
void LabWorkspace::addChildren()
{
    // addChildComponent does not show the child, so the flag passed here alone decides what is
    // visible at the start.
    const auto show = [this] (juce::Component& c, bool visible) {
        addChildComponent (c);
        c.setVisible (visible);
    };
    // Covers the enum from its start through exportButton. The buttons after that are added one by
    // one below, some hidden and each at its own place in the stack. A new button placed after
    // exportButton needs its own call.
    for (size_t i = 0; i <= (size_t) Button::exportButton; ++i)
        show (buttons[i], true);
    for (auto b : { Button::preview, Button::ab, Button::apply, Button::bypass, Button::revert })
        show (button (b), false);
    for (auto s : { Slider::pitch, Slider::fine, Slider::length })
        show (slider (s), false);
    show (box (Box::sourceTempo), false);
    show (button (Button::fit), false);
    show (follow, false);
    show (button (Button::fold), true);
    show (*processShelf, false);
    show (*mixerPanel, false);
    show (button (Button::loop), true);
    show (box (Box::tempo), true);
    show (box (Box::signature), true);
    show (timelineView, true);
    show (add, true);
    show (seek, true);
    show (*renderCard, false);
    for (auto s : { Slider::zoom, Slider::speaker, Slider::clipGain, Slider::trackPan })
        show (slider (s), true);
    show (box (Box::fadeIn), true);
    show (box (Box::fadeOut), true);
    show (*reviewShelf, false);
    show (*sourcePanelView, false);
    // The second step: the inspector, the shade and the effects browser above everything else.
    show (*inspectorView, false);
    show (shade, false);
    show (*effectsBrowser, false);
    // Added last, so this button lies in front of the shade and the effects browser where they
    // overlap.
    show (button (Button::inspector), true);
}

void LabWorkspace::bindHooks()
{
    // What the controller and its parts ask of the page's views; the controller binds the rest.
    cycle.hooks.refreshControls = [this] { refreshWorkspace(); };
    cycle.hooks.syncViewSettings = [this] { syncViewState(); };
    cycle.hooks.scrollToTrack = [this] (int index) { timelineView.ensureTrackVisible (index); };
    cycle.hooks.refreshInspector = [this] {
        inspectorView->repaint();
        // A live EQ step: the Channel Settings' EQ editor follows it too.
        if (auto* shown = channelWindowSet != nullptr ? channelWindowSet->shownSettings() : nullptr)
            if (shown->eqEditor().isVisible())
                shown->eqEditor().syncFromProject();
    };
    control.pitchTime().hooks.pendingChanged = [this] { timelineView.repaint(); };
    control.pitchTime().hooks.panelChanged = [this] { updatePitchTimeControls(); };
    // Calls resized directly because the bounds stay the same: only the strip density changed, and
    // setting equal bounds would not trigger a layout.
    transportCommands.hooks.relayoutMixer = [this] { mixerPanel->resized(); };
    transportCommands.hooks.relayoutWorkspace = [this] { relayout(); };
    // The grid line flag sits in the transport's view state, so it has to be copied to the
    // timeline before the repaint can show it.
    transportCommands.hooks.repaintTimeline = [this] {
        syncViewState();
        timelineView.repaint();
    };
    // The ADD SOUND panel holds GENERATE; until it is built its redraw is all there is to do.
    transportCommands.hooks.updateGenerateButton = [this] { sourcePanelView->repaint(); };

    auto& h = control.hooks;
    h.repaintPage = [this] { repaint(); };
    // A started project is zoomed to fit at once, while an opened one leaves its view to
    // restoreViewOnNextLayout. Both pick up the project's lower tab first.
    h.projectStarted = [this] {
        followProjectTab();
        timelineView.zoomToFit();
    };
    h.projectOpened = [this] {
        followProjectTab();
        restoreViewOnNextLayout();
    };
    h.zoomToFit = [this] { timelineView.zoomToFit(); };
    h.peaksArrived = [this] { timelineView.repaint(); };
    h.generationStatusChanged = [this] {
        sourcePanelView->setGenerationStatus (control.generationStatus());
        sourcePanelView->repaint();
        reviewShelf->repaint();
    };
    h.sourceEntriesChanged = [this] {
        sourcePanelView->setLibraryItems (control.librarySourceEntries());
        sourcePanelView->syncFromProject (cycle.project());
    };
    h.reviewShelfChanged = [this] (bool show) {
        // candidateShelf can give null; then only the content is skipped, and showing and
        // repainting still happen.
        if (auto* shelf = candidateShelf())
            shelf->setContent (control.labGeneration().shelf());
        // The argument can open the shelf but not close it: false only refreshes what is there.
        // The page is laid out again only when the shelf was hidden before, as that is when room
        // has to be made for it.
        if (show && ! reviewShelf->isVisible())
        {
            reviewShelf->setVisible (true);
            relayout();
        }
        reviewShelf->repaint();
    };
    h.sourcePeaksArrived = [this] {
        sourcePanelView->repaint();
        reviewShelf->repaint();
    };
    h.rendersListed = [this] { sourcePanelView->setRenderItems (control.projectRenderEntries()); };
    // Copies scroll position and zoom out of the timeline on request, into the UiState it is
    // given. The start is in frames and the zoom in pixels per second.
    h.storeViewPosition = [this] (UiState& ui) {
        ui.leftFrame = timelineView.view.viewStart;
        ui.pixelsPerSecond = timelineView.view.pixelsPerSecond;
    };
}

void LabWorkspace::followProjectTab()
{
    // The saved name is not used directly: it is turned into a tab, and offeredLowerTab has the
    // last word on which tab is shown.
    tab = offeredLowerTab (lowerTabFromName (cycle.project().uiState.shelfTab));
    // The process shelf shows one track's effects, so it must be told which track when it is the
    // tab to open.
    if (tab == LowerTab::process)
        processShelf->showTrack (cycle.focusedTrackIdText());
}

// Reached through the edit cycle's refreshControls hook. It reads what the user is busy with, asks
// computeControlState, then applies the answer to the controls, timeline, mixer, panels and open
// windows. An optional without a value leaves its widget as it is, so a text being typed or a
// slider being dragged need not be overwritten.
void LabWorkspace::refreshWorkspace()
{
    ControlFocus focus;
    // The argument true includes child components: in an editable combo box the focus sits in the
    // text editor inside it. The open list is checked separately.
    focus.tempoBox = box (Box::tempo).hasKeyboardFocus (true) || box (Box::tempo).isPopupActive();
    focus.signatureBox = box (Box::signature).hasKeyboardFocus (true) || box (Box::signature).isPopupActive();
    focus.fadeInBox = box (Box::fadeIn).hasKeyboardFocus (true) || box (Box::fadeIn).isPopupActive();
    focus.fadeOutBox = box (Box::fadeOut).hasKeyboardFocus (true) || box (Box::fadeOut).isPopupActive();
    // For the sliders a held mouse button is what counts, since they do not take the focus on a
    // click.
    focus.clipGainDragged = slider (Slider::clipGain).isMouseButtonDown();
    focus.trackPanDragged = slider (Slider::trackPan).isMouseButtonDown();
    TransportFacts facts;
    facts.playing = engine.isPlaying();
    facts.playheadFrame = engine.position();
    facts.shownSeekPosition = seek.position();
    facts.outputDevice = engine.hasOutputDevice();
    facts.renderJobRunning = control.rendering().inProgress();
    const auto state = computeControlState (cycle, focus, facts);
    // The tooltip is replaced along with the enabled state, so a disabled button can say why. For
    // the four buttons passed through here, the tooltip from the table lasts only until the first
    // refresh. Inside the lambda, control is the button and hides the member of that name.
    const auto offer = [] (juce::Button& control, const ControlAvailability& availability) {
        control.setEnabled (availability.enabled);
        control.setTooltip (availability.tooltip);
    };

    if (state.tempoText.has_value())
        box (Box::tempo).setText (*state.tempoText, juce::dontSendNotification);
    if (state.signatureText.has_value())
        box (Box::signature).setText (*state.signatureText, juce::dontSendNotification);
    slider (Slider::clipGain).setEnabled (state.clipGainEnabled);
    slider (Slider::trackPan).setEnabled (state.trackPanEnabled);
    if (state.clipGainDb.has_value())
        slider (Slider::clipGain).setValue (*state.clipGainDb, juce::dontSendNotification);
    if (state.trackPan.has_value())
        slider (Slider::trackPan).setValue (*state.trackPan, juce::dontSendNotification);
    box (Box::fadeIn).setEnabled (state.fadeBoxesEnabled);
    box (Box::fadeOut).setEnabled (state.fadeBoxesEnabled);
    if (state.fadeInText.has_value())
        box (Box::fadeIn).setText (*state.fadeInText, juce::dontSendNotification);
    if (state.fadeOutText.has_value())
        box (Box::fadeOut).setText (*state.fadeOutText, juce::dontSendNotification);
    for (auto b : { Button::fadeIn, Button::fadeOut, Button::trim })
        button (b).setEnabled (state.fadeButtonsEnabled);
    for (auto b : { Button::split, Button::copy, Button::cut })
        button (b).setEnabled (state.splitCopyCutEnabled);
    button (Button::undo).setEnabled (state.undoEnabled);
    button (Button::play).setButtonText (state.playText);
    button (Button::play).setTooltip (state.playTooltip);
    if (state.seekPosition.has_value())
        seek.setPosition (*state.seekPosition);
    for (auto b : { Button::play, Button::stop })
        button (b).setEnabled (state.transportEnabled);
    seek.setEnabled (state.transportEnabled);
    offer (button (Button::renderNew), state.renderNew);
    offer (button (Button::exportButton), state.exportButton);
    offer (button (Button::project), state.projectMenu);
    offer (button (Button::pitchTimeTab), state.pitchTimeTab);
    control.pitchTime().syncPanel (false);
    updatePitchTimeControls();

    // Commands that change only the view settings refresh without a rebuild.
    applyTransportView();
    // Set again on each refresh, so the timeline points at whatever object cycle.project() returns
    // now.
    timelineView.view.project = &cycle.project();
    timelineView.selectedTrackId = state.highlightedTrackId;
    // The mixer marks the same track and takes its density from the view settings.
    mixerPanel->setNarrow (viewSettingText (cycle.project(), "mixDensity", "narrow") != "wide");
    mixerPanel->syncProject (cycle.project(), state.highlightedTrackId);
    timelineView.refresh();
    // The inspector, while shown, follows the target track; showing it points it there first.
    if (inspectorOn)
        inspectorView->showTrack (state.highlightedTrackId);
    // The casts give the braced list a single pointer type; with different panel classes in it,
    // the loop could not deduce one. The mixer is not in the list because it was synced above,
    // together with the highlighted track.
    for (auto* panel : { static_cast<LabPanel*> (sourcePanelView.get()), reviewShelf.get(), static_cast<LabPanel*> (renderCard.get()), inspectorView.get(), processShelf.get(),
                         effectsBrowser.get() })
        panel->syncFromProject (cycle.project());
    // The effect and channel window sets can both be null, in which case there are no windows to
    // bring up to date.
    if (effectWindowSet != nullptr)
        effectWindowSet->sync();
    if (channelWindowSet != nullptr)
        channelWindowSet->sync();
    repaint();
}

// Reads the settings from the project again before copying them to the widgets. refreshWorkspace
// uses only the copying half and relies on the transport's view state being current.
void LabWorkspace::syncViewState()
{
    transportCommands.syncViewSettings();
    applyTransportView();
}

// Only copies and changes nothing in the project, so it can run on every refresh. The source panel
// is given 0.0 when the project has no tempo.
void LabWorkspace::applyTransportView()
{
    const auto& v = transportCommands.view;
    auto& t = timelineView.view;
    // The saved ruler setting can still say bars after the tempo was cleared. Without a tempo bars
    // have no length in time, so the time ruler is shown until there is one again.
    t.barsRuler = v.barsRuler && cycle.project().tempoBpm.has_value();
    t.gridStep = v.gridStep;
    t.gridLabel = v.gridLabel;
    t.loopOn = v.loopOn;
    t.snapOn = v.snapEnabled;
    t.gridLinesShown = v.gridLinesShown;
    // The ADD SOUND panel's tempo field follows the project tempo it was handed last.
    if (sourcePanelView != nullptr)
        sourcePanelView->setKnownTempo (cycle.project().tempoBpm.value_or (0.0));
    // Without notification, because this shows a state that has already changed and must not act
    // like a click on the button.
    button (Button::loop).setToggleState (v.loopOn, juce::dontSendNotification);
    button (Button::snap).setToggleState (v.snapEnabled, juce::dontSendNotification);
    timelineView.repaint();
}

void LabWorkspace::showAlert (const AlertRequest& request, std::function<void (int)> onResult)
{
    // A presenter passed in with the options takes over completely. The early return keeps the
    // styled box from appearing as well, and the callback has been moved away by then.
    if (alertPresenter != nullptr)
    {
        alertPresenter->showAlert (request, std::move (onResult));
        return;
    }
    StyledAlertPresenter (*this).showAlert (request, std::move (onResult));
}
} // namespace marrowick::lab
