/*
 * Builds the main workspace, owns its widgets and controller, and takes them down again. The
 * constructor installs the theme, creates the controls, wires them to the controller, adds the LAB
 * and the startup surface, then starts the controller and the timer; the destructor undoes this in
 * an order that keeps each part alive while another may still use it. Controls are addressed by a
 * WorkbenchControl value, which also indexes the rectangles that resized gets from
 * layoutWorkbench. Slow work, such as diagnostics and saving the theme, goes through
 * runInBackground and returns by message.
 */
#include "braxel/Workbench.h"

#include "braxel/FileChooserLook.h"
#include "braxel/WorkbenchComposerParts.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"
#include "visual/PaletteColourIds.h"
#include "visual/DesktopAppearance.h"
#include "visual/StyledAlert.h"

#include <stdexcept>

namespace marrowick
{
using visual::Role;
using C = WorkbenchControl;

namespace
{
// One entry of the table that buildControls applies to the row buttons. The control value decides
// which button is set up, so the order of the entries has no effect; a null tooltip leaves both
// tooltip and accessible title unset.
struct RowButton
{
    C control;
    const char* name;
    const char* text;
    const char* tooltip;
};

// The button row: drawing variant, text and tooltip (which is also the accessible title).
const RowButton rowButtons[] = {
    { C::engine, "engine", "CONNECT ENGINE", nullptr },
    { C::open, "icon:folder", "", "Open source WAV" },
    { C::exportIcon, "icon:save", "", "Export selected WAV" },
    { C::undo, "icon:undo", "", "Undo prompt edit" },
    { C::redo, "icon:redo", "", "Redo prompt edit" },
    { C::settings, "icon:settings", "", "Settings" },
    { C::navPlay, "nav", "PLAY", nullptr },
    { C::navBraxel, "nav", "BRAXEL", nullptr },
    { C::navLibrary, "nav", "LIBRARY", nullptr },
    { C::navLab, "nav", "LAB", nullptr },
    { C::modeText, "mode", "TEXT TO AUDIO", nullptr },
    { C::modeVariation, "mode", "AUDIO TO AUDIO", nullptr },
    { C::modeInpaint, "mode", "INPAINT", nullptr },
    { C::modeContinue, "mode", "CONTINUE", nullptr },
    { C::generate, "primary", "GENERATE", nullptr },
    { C::cancel, "", "CANCEL", nullptr },
    { C::transport, "transport", "Play", "Play / pause selected sound" },
    { C::stop, "dark:stop", "", "Stop" },
    { C::keep, "dark:keep", "", "Keep selected sound" },
    { C::exportButton, "dark:export", "", "Export selected WAV" },
    { C::more, "dark:more", "", "Sound details and actions" },
    { C::advanced, "text", "ADVANCED +", nullptr },
    { C::allSounds, "facet", "ALL SOUNDS", nullptr },
    { C::recent, "facet", "RECENT", "Sounds generated during the last 30 days" },
    { C::favorites, "facet", "FAVORITES", "Favorites are not available in this build" },
    { C::collections, "", "COLLECTIONS", "Collections are not available in this build" },
    { C::filters, "", "FILTERS +", nullptr },
    { C::sort, "", "RECENT", nullptr },
    { C::galleryView, "icon:grid", "", "Gallery view" },
    { C::listView, "icon:list", "", "List view" },
    { C::pagePrevious, "", "<", nullptr },
    { C::pageNext, "", ">", nullptr },
    { C::pageCurrent, "", "1", nullptr },
    { C::pageCount, "", "1", nullptr },
    { C::openInBraxel, "", "OPEN IN BRAXEL", "Use selected sound in Audio to Audio" },
    { C::volume, "icon:volume", "", "Playback volume" },
};

// Names are separated by single spaces and become class menu items in this order, with ids counted
// from 2: kick is 2, kick_layer 3 and other 25. Inserting a name in the middle shifts the ids
// after it.
const char* sampleClasses = "kick kick_layer sub bass_hit bass_stab tonal_stab pluck lead_oneshot pad drone atmosphere riser "
                            "downlifter impact metallic_fx alien_fx laser_zap glitch texture granular perc_hit loop_rhythmic "
                            "loop_tonal other";

void numericField (juce::TextEditor& field, const juce::String& text, const juce::String& title, int maxLength)
{
    field.setName ("field");
    field.setTitle (title);
    // The filter works on characters, not on numbers: it keeps out signs and letters, but 1.2.3 or
    // an empty text can still be entered, so whoever reads the field must parse it and check its
    // range.
    field.setInputRestrictions (maxLength, "0123456789.");
    field.setFont (visual::uiFont (13.0f, juce::Font::bold));
    // The text takes its colour when it is set, before the field is in the workspace and its look:
    // the palette's text colour for the theme, not the framework's default white.
    field.setColour (juce::TextEditor::textColourId, visual::colour (Role::ink));
    // The false keeps the initial text from being reported as an edit.
    field.setText (text, false);
}

// The parts with the composer's own widgets where none is given; every other factory must be set.
WorkbenchParts requiredParts (const WorkbenchParts& given)
{
    // This runs while the constructor initialises its members, and the controller's initialiser
    // then calls two of these factories. Members are initialised in the order of their
    // declaration, so services, parts and ctl must be declared in that order.
    auto parts = withComposerParts (given);
    if (const auto unset = parts.unsetFactories(); ! unset.isEmpty())
    {
        // A missing part is a composition error: no stand-in takes its place.
        jassertfalse;
        throw std::invalid_argument (("The workbench has no factory for: " + unset.joinIntoString (", ")).toStdString());
    }
    return parts;
}

void slider (juce::Slider& s, double minimum, double maximum, double value, const juce::String& title)
{
    s.setSliderStyle (juce::Slider::LinearBar);
    s.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The range comes before the value, because a slider limits a value to the range it has at
    // that moment.
    s.setRange (minimum, maximum, 0.01);
    s.setValue (value, juce::dontSendNotification);
    s.setTitle (title);
}
} // namespace

// Where no reducedMotion service is given, the startup surface is told that motion is reduced. The
// controller receives its preview and waveform source here, so both exist before any control is
// built.
Workbench::Workbench (visual::Theme initialTheme, WorkbenchServices workbenchServices)
    : services (std::move (workbenchServices)),
      parts (requiredParts (services.parts)),
      startup (services.reducedMotion ? services.reducedMotion : [] { return true; }),
      ctl (std::make_unique<WorkbenchController> (services, parts.makePreview(), parts.makeWaveforms()))
{
    // The saved theme (read by the application before the window opened) and the look.
    visual::installTheme (initialTheme);
    // The theme must be installed first, since the colour ids are filled from the current palette.
    // Both steps come before buildControls, where several widgets take their colours as they are
    // set up.
    visual::applyPaletteToColourIds (lookAndFeel);
    applyFileChooserColours (lookAndFeel);
    setOpaque (true);
    setSize (1440, 900);
    setLookAndFeel (&lookAndFeel);
    // The file choosers and other windows without a parent here take the workspace's look too.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    // The controls come first because the steps after them, and the layout below, work on tiles,
    // panels and a seek bar that do not exist until buildControls has made them.
    buildControls();
    bindControllerHooks();
    connectControls();
    recovery = std::make_unique<ConnectionRecovery> (*this, recoveryServices());

    // The LAB plays through the preview's device and reaches the session through the controller.
    lab = parts.makeLab (ctl->labHost(), ctl->preview().deviceManager());
    // The LAB is added hidden, and the controller gets a plain pointer to it; ownership stays
    // here, which is why the destructor detaches it before deleting it.
    addChildComponent (*lab);
    ctl->attachLab (lab.get());

    // Added after the other children, so it lies in front of them. It is given the full bounds
    // directly, because the first real layout happens only further down.
    addChildComponent (startup);
    startup.setBounds (getLocalBounds());
    startup.setDescription ("Opening Quorvane");
    startup.setStage (StartupSurface::opening, 0.0, {});

    ctl->start();

    // The setSize call above reached resized before the LAB existed and returned at once. The size
    // does not change again here, so the first layout has to be asked for.
    resized();
    refreshControls();
    // Twenty ticks a second, one every 50 ms, started only when all that a tick could reach has
    // been built.
    startTimerHz (20);
}

Workbench::~Workbench()
{
    juce::PopupMenu::dismissAllActiveMenus();
    // The recovery object was given a reference to this workbench, so it goes first, while
    // everything it could reach still exists.
    recovery.reset();
    stopTimer();
    // Taking down a focused editor can still change the focus. With the callbacks cleared, that no
    // longer calls into parts that are about to go.
    prompt.onFocusLost = nullptr;
    prompt.onFocusChanged = nullptr;
    libraryList.setModel (nullptr);
    // The session thread ends (applying queued drafts, saving, releasing its lease) before the
    // parts it may still report to are gone.
    ctl->endSession();
    // The order matters: the controller drops its pointer, then the LAB is deleted, and only then
    // the controller, whose host and preview device the LAB was built on.
    ctl->attachLab (nullptr);
    lab.reset();
    ctl.reset();
    setLookAndFeel (nullptr);
    // The look is a member of this object and must not remain the default after it is destroyed.
    // The test leaves a default that someone else has installed since in place.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

// Creates and configures the child widgets without placing them; that is left to resized. Widgets
// added with addChildComponent start hidden, those added with addAndMakeVisible show from the
// start. Values are set without notification where the call offers it, so that setting up is not
// taken for user input.
void Workbench::buildControls()
{
    for (const auto& b : rowButtons)
    {
        // The control value is used directly as an index, so every control named in the table must
        // be numbered below the size of the row.
        auto& button = row[(size_t) b.control];
        button.setName (b.name);
        button.setButtonText (b.text);
        if (b.tooltip != nullptr)
        {
            button.setTooltip (b.tooltip);
            button.setTitle (b.tooltip);
        }
    }
    row[(size_t) C::modeText].setToggleState (true, juce::dontSendNotification);
    row[(size_t) C::favorites].setEnabled (false);
    row[(size_t) C::collections].setEnabled (false);
    for (auto& button : row)
    {
        // A click on a button leaves the keyboard focus where it was, so the prompt, for one,
        // keeps it while buttons are used.
        button.setMouseClickGrabsKeyboardFocus (false);
        addAndMakeVisible (button);
    }

    review.setName ("text");
    for (auto* button : { &sourceButton, &sourceToggle, &resultToggle, &soundButton, &editSource, &review })
    {
        button->setMouseClickGrabsKeyboardFocus (false);
        addAndMakeVisible (*button);
    }
    addChildComponent (setupButton);
    setupButton.setName ("primary");
    quickStartCard = parts.makeQuickStart();
    addChildComponent (*quickStartCard);

    // The assignment inside the call stores the new tile in the array first and then adds that
    // same tile as a child.
    for (auto& tile : resultTiles)
        addAndMakeVisible (*(tile = parts.makeTile()));
    for (auto& tile : libraryTiles)
        addChildComponent (*(tile = parts.makeTile()));

    prompt.setMultiLine (false);
    prompt.setTitle ("Sound description");
    prompt.setTextToShowWhenEmpty ("Describe the sound you want to create...", visual::colour (Role::muted));
    prompt.setFont (visual::monoFont (12.0f));
    prompt.setIndents (18, 12);
    addAndMakeVisible (prompt);

    numericField (durationField, "4.0", "Duration in seconds", 6);
    addAndMakeVisible (durationField);

    candidatesBox.setTitle ("Number of candidates");
    for (int i = 1; i <= 4; ++i)
        candidatesBox.addItem (juce::String (i), i);
    candidatesBox.setSelectedId (4, juce::dontSendNotification);
    addAndMakeVisible (candidatesBox);

    searchEditor.setTextToShowWhenEmpty ("Search sounds...", visual::colour (Role::muted));
    searchEditor.setFont (visual::uiFont (13.0f));
    searchEditor.setTitle ("Search retained sounds");
    searchEditor.setIndents (38, 11);
    addChildComponent (searchEditor);

    // Item ids start at 1 because a ComboBox uses 0 for having no selection.
    classBox.addItem ("AUTO", 1);
    int id = 2;
    for (const auto& name : juce::StringArray::fromTokens (sampleClasses, " ", {}))
        classBox.addItem (name, id++);
    classBox.setSelectedId (1, juce::dontSendNotification);
    addChildComponent (classBox);

    numericField (amountField, "0.50", "Variation amount, 0.01 to 1", 7);
    numericField (startField, "0.00", "Inpaint start in seconds", 7);
    numericField (endField, "4.00", "Inpaint end or added continuation duration in seconds", 7);
    startField.setTooltip ("Inpaint start; drag directly across the source waveform to select");
    endField.setTooltip ("Inpaint end; in Continue, the duration of new audio to add");
    for (auto* field : { &amountField, &startField, &endField })
        addChildComponent (*field);

    promptCounter.setFont (visual::monoFont (10.0f));
    promptCounter.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (promptCounter);

    libraryList.setModel (this);
    libraryList.setRowHeight (30);
    addChildComponent (libraryList);
    emptyLabel.setText ("Keep a sound to begin your collection.", juce::dontSendNotification);
    emptyLabel.setJustificationType (juce::Justification::centred);
    addChildComponent (emptyLabel);

    slider (variationSlider, 0.01, 1.0, 0.5, "Variation amount");
    // The slider starts at its lowest value, 0.01 seconds, and reaches up to 120.
    slider (continuationSlider, 0.01, 120.0, 0.01, "Added continuation duration");
    addChildComponent (variationSlider);
    addChildComponent (continuationSlider);
    slider (volumeSlider, 0.0, 1.0, 1.0, "Playback volume");
    addChildComponent (volumeSlider);
    seekBar = parts.makeSeekBar();
    addAndMakeVisible (*seekBar);

    recipe = parts.makeRecipe();
    advancedPanel = parts.makeAdvanced();
    regionEditor = parts.makeRegionEditor();
    addChildComponent (*recipe);
    addChildComponent (*advancedPanel);
    addChildComponent (*regionEditor);

    for (auto* label : { &status, &tileCaption })
    {
        label->setFont (visual::uiFont (12.0f));
        label->setJustificationType (juce::Justification::centredLeft);
        label->setInterceptsMouseClicks (false, false);
        addChildComponent (*label);
    }
    // This replaces the font that the loop above gave to the status label; the tile caption keeps
    // it.
    status.setFont (visual::monoFont (12.0f));
}

// Finds a control that is known to be a button. The seven named in the switch are separate
// members; the others live in the row, at the index of their value.
juce::TextButton& Workbench::button (WorkbenchControl c)
{
    switch (c)
    {
        case C::sourceButton: return sourceButton;
        case C::soundButton: return soundButton;
        case C::sourceToggle: return sourceToggle;
        case C::resultToggle: return resultToggle;
        case C::editSource: return editSource;
        case C::review: return review;
        case C::setupButton: return setupButton;
        default: break;
    }
    // The assertion acts in debug builds only. In a release build a value beyond the row, such as
    // that of a slider, yields the last row button instead of reading past the end.
    jassert ((size_t) c < row.size());
    return row[juce::jmin ((size_t) c, row.size() - 1)];
}

// Finds the component for a control value, or null if there is none. Values below the size of the
// row are taken as row buttons before the switch is reached, so the controls named there must be
// numbered after the row buttons.
juce::Component* Workbench::control (WorkbenchControl c)
{
    if ((size_t) c < row.size())
        return &row[(size_t) c];
    switch (c)
    {
        case C::sourceButton:
        case C::soundButton:
        case C::sourceToggle:
        case C::resultToggle:
        case C::editSource:
        case C::review:
        case C::setupButton: return &button (c);
        case C::classBox: return &classBox;
        case C::amountField: return &amountField;
        case C::startField: return &startField;
        case C::endField: return &endField;
        case C::durationField: return &durationField;
        case C::candidatesBox: return &candidatesBox;
        case C::promptEditor: return &prompt;
        case C::promptCounter: return &promptCounter;
        case C::recipe: return recipe.get();
        case C::advancedPanel: return advancedPanel.get();
        case C::regionEditor: return regionEditor.get();
        case C::variationSlider: return &variationSlider;
        case C::continuationSlider: return &continuationSlider;
        case C::volumeSlider: return &volumeSlider;
        case C::seekBar: return seekBar.get();
        case C::searchEditor: return &searchEditor;
        case C::libraryList: return &libraryList;
        case C::emptyLabel: return &emptyLabel;
        case C::tileCaption: return &tileCaption;
        case C::quickStart: return quickStartCard.get();
        // Null until the constructor has made the LAB. The parts held by pointer above are
        // likewise null before buildControls, so callers have to test the result, as resized does.
        case C::labWorkspace: return lab.get();
        default: return nullptr;
    }
}

// Switches the running workspace to a theme and, if asked, saves the choice. When the theme is
// already the current one, the repainting work is skipped but the saving is not.
void Workbench::applyAppearance (visual::Theme theme, bool persist)
{
    if (theme != visual::currentTheme())
    {
        // Copied before the new theme is installed. Components that were given explicit colours do
        // not follow the look, so remapComponentColours needs both palettes to exchange the old
        // colours for the new.
        const auto oldPalette = visual::currentPalette();
        visual::installTheme (theme);
        const auto newPalette = visual::currentPalette();
        visual::applyPaletteToColourIds (lookAndFeel);
        applyFileChooserColours (lookAndFeel);
        visual::remapComponentColours (*this, oldPalette, newPalette);
        if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
            window->setBackgroundColour (newPalette[Role::paper]);
        // Native title bars are not drawn by the look, so each document window on the desktop that
        // has a peer is switched separately.
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = dynamic_cast<juce::DocumentWindow*> (desktop.getComponent (i)))
                if (auto* peer = window->getPeer())
                    setDarkTitleBar (peer->getNativeHandle(), theme == visual::Theme::dark);
        sendLookAndFeelChange();
        refreshControls();
        repaint();
    }
    // The function is copied into the job, which therefore does not refer to the workbench and can
    // outlast it.
    if (persist && services.runInBackground && services.saveAppearance)
        services.runInBackground ([theme, save = services.saveAppearance] { save (theme); });
}

void Workbench::showDiagnostics (bool showLocalPaths)
{
    if (! services.runInBackground || ! services.diagnosticsReport)
        return;
    // The view is copied here, on the calling thread, so the background job works on a fixed
    // snapshot and never reaches into the controller.
    auto snapshot = ctl->view();
    juce::Component::SafePointer<Workbench> weak (this);
    services.runInBackground ([weak, snapshot, showLocalPaths, report = services.diagnosticsReport] {
        auto text = report (showLocalPaths, snapshot);
        // The alert has to be opened on the message thread. The workbench may have been deleted
        // while the report was being made, so the pointer is tested only there.
        juce::MessageManager::callAsync ([weak, text, showLocalPaths] {
            if (weak != nullptr)
                weak->showDiagnosticsReport (text, showLocalPaths);
        });
    });
}

void Workbench::showDiagnosticsReport (const juce::String& report, bool showLocalPaths)
{
    juce::Component::SafePointer<Workbench> weak (this);
    auto options = juce::MessageBoxOptions().withMessage (report).withAssociatedComponent (this);
    if (! showLocalPaths)
    {
        options = options.withTitle (safeDiagnosticsTitle)
                      .withButton ("Copy safe report")
                      .withButton ("Show local paths")
                      .withButton ("Close");
        // The alert shows at most 2048 characters; the copy is the whole report.
        visual::showStyledAlert (options, [weak, report] (int result) {
            if (weak == nullptr)
                return;
            // Result 1 is the first button and 2 the second, which builds a new report with local
            // paths. Other results, Close among them, do nothing.
            if (result == 1 && weak->services.copyToClipboard)
                weak->services.copyToClipboard (report);
            else if (result == 2)
                weak->showDiagnostics (true);
        });
        return;
    }
    // The report with local paths is offered without a copy button. Back does not reuse the
    // earlier text but asks for a new report without the paths.
    options = options.withTitle (privateDiagnosticsTitle).withButton ("Back").withButton ("Close");
    visual::showStyledAlert (options, [weak] (int result) {
        if (weak != nullptr && result == 1)
            weak->showDiagnostics (false);
    });
}

void Workbench::resized()
{
    // The size is set before the children exist; the constructor lays them out once they do.
    if (lab == nullptr)
        return;
    // The layout depends on more than the size: the mode, the composer's operation and the
    // expanded prompt count too. A change to one of these does not resize the component, so
    // resized has to be called for it explicitly.
    LayoutInput input;
    input.width = getWidth();
    input.height = getHeight();
    input.mode = ctl->mode();
    input.operation = ctl->flow().composer.options.operation;
    input.promptExpanded = promptExpanded;
    layout = layoutWorkbench (input);

    startup.setBounds (layout.startupSurface);
    // The index into the rectangles is the control value itself. Values for which control returns
    // null are skipped.
    for (size_t i = 0; i < layout.controls.size(); ++i)
        if (auto* child = control ((C) i))
            child->setBounds (layout.controls[i]);
    // The layout must supply at least as many tile rectangles as there are tiles, here and for the
    // Library below.
    for (size_t i = 0; i < resultTiles.size(); ++i)
        resultTiles[i]->setBounds (layout.resultTiles[i]);
    for (size_t i = 0; i < libraryTiles.size(); ++i)
        libraryTiles[i]->setBounds (layout.libraryTiles[i]);
    status.setBounds (layout.statusLabel);
    recipe->setExtrasShown (layout.recipeExtras);
    libraryList.setRowHeight (layout.libraryRowHeight);
    // The advanced panel is raised first and the startup surface second, so that startup covers
    // the panel when both are visible. The false leaves the keyboard focus alone.
    if (advancedPanel->isVisible())
        advancedPanel->toFront (false);
    if (startup.isVisible())
        startup.toFront (false);
}
} // namespace marrowick
