/*
 * Gathers the choices for a new sound on four tabs and hands requests and picked items to its
 * owner through callbacks. All controls exist from construction on; chooseTab sets the mode, and
 * resized() both places the controls and decides which are visible. Edits to the create form go
 * through refreshGenerate, which turns the form and the generation status into one cached button
 * state that painting and generatePressed then use. Moving or resizing the panel by hand sets
 * userPlaced, and a double click on the title band clears it.
 */
#include "lab/LabSourcePanel.h"

#include "core/ValueText.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick::lab
{
using visual::colour;
using visual::Role;

// The resize corner: three diagonal grip lines; it tells the panel after every drag.
class LabSourcePanel::Corner final : public juce::ResizableCornerComponent, public juce::SettableTooltipClient
{
public:
    // The corner resizes the panel under the same limits that mouseDrag gives the title drag, so
    // neither way can break the minimum size.
    Corner (juce::Component& panel, juce::ComponentBoundsConstrainer& limits) : juce::ResizableCornerComponent (&panel, &limits)
    {
        setTitle ("Resize Add Sound");
        setTooltip ("Drag to resize");
    }

    std::function<void()> onDragged;

    void mouseDrag (const juce::MouseEvent& e) override
    {
        // The base class resizes first, so the listener runs with the panel's new bounds already
        // set.
        juce::ResizableCornerComponent::mouseDrag (e);
        if (onDragged)
            onDragged();
    }

    void paint (juce::Graphics& g) override
    {
        const float w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
        g.setColour (colour (Role::muted).withAlpha (isMouseOver() ? 0.95f : 0.6f));
        // Each line cuts the corner at a share of its size. At 18 x 18 the shortest runs from
        // (12.7, 17) to (17, 12.7).
        for (float f : { 0.35f, 0.65f, 0.95f })
            g.drawLine (w * (1.0f - f) + 1.0f, h - 1.0f, w - 1.0f, h * (1.0f - f) + 1.0f, 1.2f);
    }
};

namespace
{
void styleField (juce::TextEditor& e, const juce::String& title, int maxChars, const juce::String& allowed)
{
    e.setName ("field");
    e.setTitle (title);
    // This limits the characters, not the form of the number: "1.2.3" can still be typed, so a
    // reader of the text has to judge whether it is a number.
    e.setInputRestrictions (maxChars, allowed);
    e.setFont (visual::uiFont (13.0f, juce::Font::bold));
    e.setColour (juce::TextEditor::textColourId, colour (Role::ink));
    // Its text sits like the boxes' beside it: centred in the field's height, a little in.
    e.setIndents (8, 0);
    e.setJustification (juce::Justification::centredLeft);
}

void styleBox (juce::ComboBox& box, const juce::String& title)
{
    box.setName ("boxed");
    box.setTitle (title);
}
} // namespace

LabSourcePanel::LabSourcePanel()
{
    setTitle ("Add sound");
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    limits.setMinimumSize (640, 470);
    // The amounts are for top, left, bottom and right. The huge first value keeps the title band
    // from being dragged above the parent's top, while at least 120 pixels stay visible at the
    // sides and 60 at the bottom.
    limits.setMinimumOnscreenAmounts (65535, 120, 60, 120);
    corner = std::make_unique<Corner> (*this, limits);
    corner->onDragged = [this] { userPlaced = true; };

    for (auto* b : { &createTab, &libraryTab, &filesTab, &rendersTab, &chooseButton })
        b->setName ("mode");
    // A click must not switch a tab's state by itself; chooseTab sets all four, so exactly one
    // stays lit even when the active tab is pressed again.
    for (auto* b : { &createTab, &libraryTab, &filesTab, &rendersTab })
        b->setClickingTogglesState (false);
    closeButton.setName ("text");
    closeButton.setTooltip ("Close (Esc)");
    closeButton.setTitle ("Close Add Sound");
    settingsButton.setName ("text");
    generateButton.setName ("primary");
    cancelButton.setName ("mode");

    promptCount.setFont (visual::monoFont (10.0f));
    promptField.setMultiLine (true, true);
    // Long prompts wrap, but Return does not add a line: it goes to onReturnKey, which starts the
    // generation.
    promptField.setReturnKeyStartsNewLine (false);
    promptField.setFont (visual::monoFont (13.0f));
    promptField.setIndents (14, 12);
    promptField.setTextToShowWhenEmpty ("Describe the sound you want to create...", colour (Role::muted));
    promptField.setTitle ("Prompt");
    promptField.setColour (juce::TextEditor::textColourId, colour (Role::ink));
    styleField (durationField, "Duration in seconds", 9, "0123456789.");
    durationField.setText ("4.00", false);
    styleField (tempoField, "Tempo in BPM", 9, "0123456789.");
    tempoField.setTextToShowWhenEmpty ("not set", colour (Role::muted));
    styleField (seedField, "Seed (empty = random)", 10, "0123456789");
    seedField.setTextToShowWhenEmpty ("random", colour (Role::muted));
    searchField.setFont (visual::uiFont (13.0f));
    searchField.setIndents (14, 10);
    searchField.setTextToShowWhenEmpty ("Search sounds...", colour (Role::muted));
    searchField.setTitle ("Search Library");
    searchField.setColour (juce::TextEditor::textColourId, colour (Role::ink));

    typeBox.addItemList ({ "Sound effect", "Instrument", "Music" }, 1);
    typeBox.setSelectedId (1, juce::dontSendNotification);
    styleBox (typeBox, "Creation type");
    modelBox.addItemList ({ "Small-SFX", "Small-Music" }, 1);
    // The second model stays disabled until setGenerationStatus reports that music is available.
    modelBox.setItemEnabled (2, false);
    modelBox.setSelectedId (1, juce::dontSendNotification);
    styleBox (modelBox, "Model");
    // "Auto" is 1; the engine's classes follow from 2.
    classBox.addItemList (createClassItems(), 1);
    classBox.setSelectedId (1, juce::dontSendNotification);
    styleBox (classBox, "Sample class");
    // The id is the number of candidates itself, so form() passes it on without a conversion.
    for (int i = 1; i <= 4; ++i)
        candidatesBox.addItem (juce::String (i), i);
    candidatesBox.setSelectedId (4, juce::dontSendNotification);
    styleBox (candidatesBox, "Candidates");
    rootBox.addItem (rootNoteText (1), 1);
    // Ids 2 to 129 stand for the MIDI notes 0 to 127, as a combo box id may not be 0 and 1 is
    // taken by the entry before them. Middle C, note 60, has id 62.
    for (int n = 0; n < 128; ++n)
        rootBox.addItem (rootNoteText (n + 2), n + 2);
    rootBox.setSelectedId (1, juce::dontSendNotification);
    styleBox (rootBox, "Root note (middle C is C4)");
    // The id is the length in beats, so the default of 4 below works only while sourceLoopBeats()
    // contains 4.
    for (auto beats : sourceLoopBeats())
        loopLengthBox.addItem (sourceLoopText (beats), beats);
    loopLengthBox.setSelectedId (4, juce::dontSendNotification);
    styleBox (loopLengthBox, "Loop length, 4/4");
    styleBox (classFilter, "Filter by class");
    classFilter.addItem ("All classes", 1);
    classFilter.setSelectedId (1, juce::dontSendNotification);
    loopToggle.setTitle ("Fixed-length loop");
    profileSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    profileSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    profileSlider.setRange (0.0, 1.0, 0.01);
    profileSlider.setTitle ("Custom profile strength");
    profileSlider.setEnabled (false);

    // The controls are added hidden, and resized() shows those of the current tab. A new control
    // has to be listed here and given its visibility there, or it never appears.
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &createTab, &libraryTab, &filesTab, &rendersTab, &closeButton, &generateButton, &cancelButton, &settingsButton,
             &chooseButton, &promptCount, &promptField, &durationField, &tempoField, &seedField, &searchField, &typeBox, &modelBox,
             &classBox, &candidatesBox, &rootBox, &loopLengthBox, &classFilter, &loopToggle, &profileSlider, &libraryList, &rendersList })
        addChildComponent (c);
    addAndMakeVisible (*corner);

    createTab.onClick = [this] { chooseTab (create); };
    libraryTab.onClick = [this] { chooseTab (library); };
    filesTab.onClick = [this] { chooseTab (files); };
    rendersTab.onClick = [this] { chooseTab (renders); };
    closeButton.onClick = [this] { if (onClose) onClose(); };
    chooseButton.onClick = [this] { if (onChooseFiles) onChooseFiles(); };
    cancelButton.onClick = [this] { if (onCancelGenerate) onCancelGenerate(); };
    generateButton.onClick = [this] { generatePressed(); };
    settingsButton.onClick = [this] {
        settingsOpen = ! settingsOpen;
        settingsButton.setButtonText (settingsOpen ? "SETTINGS -" : "SETTINGS +");
        resized();
    };
    // Setting these texts without a notification skips this handler, so code that does so calls
    // refreshGenerate itself.
    for (auto* e : { &promptField, &durationField, &tempoField, &seedField })
        e->onTextChange = [this] { refreshGenerate(); };
    promptField.onReturnKey = [this] { generatePressed(); };
    for (auto* b : { &typeBox, &modelBox, &classBox, &candidatesBox, &rootBox, &loopLengthBox })
        b->onChange = [this] { refreshGenerate(); };
    loopToggle.onClick = [this] {
        // Turning the loop on fills an empty tempo but keeps a typed one. The text is set silently
        // because the refresh below covers it, after resized() has shown the loop length.
        if (loopToggle.getToggleState() && tempoField.isEmpty())
            tempoField.setText (loopTempoText (knownTempo, tempoKnown), false);
        resized();
        refreshGenerate();
    };
    // The percentage is painted by the panel and is not part of the slider, so a new value needs a
    // repaint of the panel.
    profileSlider.onValueChange = [this] { repaint(); };
    searchField.onTextChange = [this] { filterLibrary(); };
    classFilter.onChange = [this] { filterLibrary(); };
    searchField.onReturnKey = [this] {
        // Return in the search moves to the first match, where a second Return inserts it. With no
        // match the focus stays in the field.
        if (! libraryList.items().empty())
        {
            libraryList.selectRow (0);
            libraryList.grabKeyboardFocus();
        }
    };
    bindLists();
    // Runs once by hand so the fields start with the palette's colours. It ends in
    // refreshGenerate, which reads the whole form, so the boxes must already have their items and
    // defaults.
    lookAndFeelChanged();
    chooseTab (create);
    refreshGenerate();
    setSize (760, 520);
}

// Defined here, where Corner is a complete type, because deleting the owned corner needs its full
// definition.
LabSourcePanel::~LabSourcePanel() = default;

// Both lists get the same forwarding callbacks. Each looks at the panel's own callback when it is
// called, so the owner may bind those after construction. Unbound ones do nothing, or answer "not
// playing" and "no peaks".
void LabSourcePanel::bindLists()
{
    for (auto* list : { &libraryList, &rendersList })
    {
        list->onInsertItem = [this] (const SourceItem& item) { if (onInsertItem) onInsertItem (item); };
        list->onPreviewItem = [this] (const SourceItem& item) { if (onPreviewItem) onPreviewItem (item); };
        list->isItemPreviewing = [this] (const SourceItem& item) { return isItemPreviewing && isItemPreviewing (item); };
        list->getItemPeaks = [this] (const SourceItem& item) { return getItemPeaks ? getItemPeaks (item) : nullptr; };
    }
}

void LabSourcePanel::chooseTab (int tab)
{
    // A tab number outside 0 to 3 is clamped to the nearest tab.
    mode = juce::jlimit (0, 3, tab);
    int i = 0;
    for (auto* b : { &createTab, &libraryTab, &filesTab, &rendersTab })
        b->setToggleState (i++ == mode, juce::dontSendNotification);
    // Comes before the focus calls because it makes the tab's controls visible, and a hidden
    // component cannot take the focus. During construction nothing is showing yet, so no focus is
    // taken.
    resized();
    repaint();
    if (mode == library && searchField.isShowing())
        searchField.grabKeyboardFocus();
    // Choosing the files tab asks for files at once, also when it is already active; the button on
    // the tab asks again.
    if (mode == files && onChooseFiles)
        onChooseFiles();
    if (mode == renders && rendersList.isShowing())
        rendersList.grabKeyboardFocus();
}

void LabSourcePanel::setGenerationStatus (const LabGenerationStatus& s)
{
    status = s;
    // Availability can change while the panel is open, so each status switches the music model and
    // the profile slider on or off again before the button state is worked out.
    modelBox.setItemEnabled (2, s.musicAvailable);
    profileSlider.setEnabled (s.adaptersAvailable);
    refreshGenerate();
}

void LabSourcePanel::setLibraryItems (const std::vector<SourceItem>& items)
{
    libraryItems = items;
    const auto classes = libraryClasses (items);
    // The filter box is rebuilt only when the classes differ, so an ordinary refresh of the
    // library leaves it alone.
    if (classes != libraryClassList)
    {
        // The choice is remembered by its text because ids shift with the list. If "Snare" had id
        // 3 and is now at index 2, it is selected again as id 4; a class that has gone falls back
        // to "All classes".
        const auto chosen = classFilter.getSelectedId() >= 2 ? classFilter.getText() : juce::String();
        libraryClassList = classes;
        classFilter.clear (juce::dontSendNotification);
        classFilter.addItem ("All classes", 1);
        for (int i = 0; i < classes.size(); ++i)
            classFilter.addItem (classes[i], i + 2);
        const auto kept = keptClassIndex (classes, chosen);
        classFilter.setSelectedId (kept >= 0 ? kept + 2 : 1, juce::dontSendNotification);
    }
    // Needed in either case: the items may have changed with the same classes, and the box was
    // refilled without a notification.
    filterLibrary();
}

void LabSourcePanel::setRenderItems (const std::vector<SourceItem>& items) { rendersList.setItems (items); }

void LabSourcePanel::setKnownTempo (double bpm)
{
    // Built before knownTempo is overwritten, since it is the text the field shows if it still
    // follows the project. If that was 120 and the project goes to 128, the field changes too,
    // while a typed 90 stays. A bpm of 0 or below empties a following field.
    const auto followed = tempoKnown ? formatNumber (knownTempo) : juce::String();
    knownTempo = bpm;
    tempoKnown = bpm > 0.0;
    // A tempo the user typed stays; an empty field, or one still showing the old project tempo,
    // follows the project.
    const auto shown = tempoField.getText();
    const auto next = tempoKnown ? formatNumber (bpm) : juce::String();
    if ((shown.isEmpty() || shown == followed) && shown != next)
    {
        tempoField.setText (next, false);
        refreshGenerate();
    }
}

void LabSourcePanel::filterLibrary()
{
    // Id 1 is "All classes" and gives an empty class name; real classes begin at 2. The stored
    // items are left whole, so clearing the search brings every row back.
    const auto cls = classFilter.getSelectedId() >= 2 ? classFilter.getText() : juce::String();
    libraryList.setItems (lab::filterLibrary (libraryItems, searchField.getText(), cls));
}

// Takes the controls as they stand, as raw texts and ids with no checking. Both the button state
// and the final request are made from it, so they judge the same input.
SourceForm LabSourcePanel::form() const
{
    SourceForm f;
    f.prompt = promptField.getText();
    f.durationText = durationField.getText();
    f.typeId = typeBox.getSelectedId();
    f.modelId = modelBox.getSelectedId();
    f.classId = classBox.getSelectedId();
    f.classText = classBox.getText();
    f.candidatesId = candidatesBox.getSelectedId();
    f.rootId = rootBox.getSelectedId();
    f.loop = loopToggle.getToggleState();
    f.tempoText = tempoField.getText();
    f.loopBeats = loopLengthBox.getSelectedId();
    f.seedText = seedField.getText();
    f.strength = profileSlider.getValue();
    f.strengthEnabled = profileSlider.isEnabled();
    return f;
}

void LabSourcePanel::refreshGenerate()
{
    const auto f = form();
    // The count is written first because the prompt's accessible description below is read back
    // from this label.
    promptCount.setText (promptCountLine (f.prompt), juce::dontSendNotification);
    promptCount.setColour (juce::Label::textColourId, colour (promptCountWarns (f.prompt) ? Role::alert : Role::muted));
    promptField.setDescription (promptCount.getText());
    // The last argument tells whether a setup page can be opened. It is read only here, so binding
    // onOpenSetup later takes effect with the next refresh.
    button = generateButtonState (sourceGenerationState (status), f, bool (onOpenSetup));
    generateButton.setButtonText (button.text());
    generateButton.setTitle (button.title());
    generateButton.setTooltip (button.message);
    generateButton.setName (button.style());
    generateButton.setEnabled (button.generateEnabled);
    cancelButton.setEnabled (button.cancelEnabled);
    // The message beside the buttons is painted from the cached state, so it needs a repaint
    // whenever that state is renewed.
    repaint();
}

void LabSourcePanel::generatePressed()
{
    // Return in the prompt arrives here without passing the button's own enabled check, so the
    // state is renewed first and then tested below.
    refreshGenerate();
    // In setup mode the same button opens the setup page, and no request is built.
    if (button.setupMode)
    {
        if (onOpenSetup)
            onOpenSetup();
        return;
    }
    // A message blocks the request even if the button is enabled, so the reason shown to the user
    // and the refusal go together.
    if (button.message.isEmpty() && button.generateEnabled && onGenerate)
        onGenerate (buildSourceRequest (form()));
}

void LabSourcePanel::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (colour (Role::card));
    g.fillRoundedRectangle (area, 16.0f);
    g.setColour (colour (Role::hair));
    g.drawRoundedRectangle (area, 16.0f, 1.0f);
    g.setColour (colour (Role::ink));
    g.setFont (visual::uiFont (18.0f, juce::Font::bold));
    g.drawText ("ADD SOUND", juce::Rectangle<int> (24, 12, getWidth() - 100, 36), juce::Justification::centredLeft);
    g.setColour (colour (Role::muted));
    g.setFont (visual::monoFont (10.0f));
    const auto label = [&g] (const juce::String& text, int x, int y, int w) { g.drawText (text, x, y, w, 16, juce::Justification::centredLeft); };
    const int W = getWidth();
    if (mode == create)
    {
        label ("DESCRIBE THE SOUND", 24, 110, W - 48);
        // The value fields draw no box of their own: an underline shows where to type.
        g.setColour (colour (Role::hair));
        for (const auto* field : { &durationField, &tempoField, &seedField })
            if (field->isVisible())
                g.fillRect (field->getX(), field->getBottom() - 1, field->getWidth(), 1);
        g.setColour (colour (Role::muted));
        // The same column width as in resized(): 48 pixels of margin and four gaps of 12 leave W -
        // 96 for five columns. If one changes alone, the labels drift away from their controls.
        const int u = (W - 96) / 5;
        int i = 0;
        for (auto* text : { "TYPE", "MODEL", "CLASS", "SECONDS", "CANDIDATES" })
            label (text, 24 + i++ * (u + 12), 236, u);
        if (settingsOpen)
        {
            const int v = (W - 96) / 10;
            label ("ROOT NOTE", 24, 332, u);
            label ("TEMPO", 2 * u + 48, 332, v + 10);
            label ("SEED", 3 * u + 60, 332, u);
            label ("PROFILE " + juce::String (juce::roundToInt (profileSlider.getValue() * 100.0)) + " %", 4 * u + 72, 332, u);
        }
        // The message ends 20 pixels before the cancel button: its width of W - 360 from x = 24
        // reaches W - 336, and that button starts at W - 316.
        if (button.message.isNotEmpty())
        {
            g.setColour (colour (button.setupMode ? Role::alert : Role::muted));
            g.setFont (visual::uiFont (12.0f));
            g.drawFittedText (button.message, { 24, getHeight() - 66, W - 360, 38 }, juce::Justification::centredLeft, 2);
        }
    }
    else if (mode == files)
    {
        g.setFont (visual::uiFont (13.0f));
        g.drawFittedText ("Choose one or more WAV files; each becomes a new track at the playhead.", { 24, 130, W - 48, 40 },
                          juce::Justification::centred, 2);
    }
}

void LabSourcePanel::resized()
{
    const int W = getWidth(), H = getHeight();
    closeButton.setBounds (W - 56, 14, 32, 32);
    corner->setBounds (W - 22, H - 22, 18, 18);
    // Keeps the grip above the lists, which reach close to it, without taking the keyboard focus.
    corner->toFront (false);
    // Four tabs share the width less 48 of margin and three gaps of 6. At 760 wide each gets 694 /
    // 4 = 173 pixels.
    const int t = (W - 66) / 4;
    int i = 0;
    for (auto* b : { &createTab, &libraryTab, &filesTab, &rendersTab })
    {
        b->setBounds (24 + i * (t + 6), 56, t, 40);
        ++i;
    }
    for (juce::Component* x : std::initializer_list<juce::Component*> { &createTab, &libraryTab, &filesTab, &rendersTab, &closeButton })
        x->setVisible (true);

    const bool c = mode == create, l = mode == library, f = mode == files, r = mode == renders;
    // At 760 wide u is 132 and v is 66, so the columns start at 24, 168, 312, 456 and 600. The
    // third one holds two controls in the settings row: the tempo from 312 to 388 and the loop
    // length from 394 to 444.
    const int u = (W - 96) / 5, v = (W - 96) / 10;
    promptField.setBounds (24, 130, W - 48, 88);
    promptCount.setBounds (24, promptField.getBottom() + 1, W - 48, 17);
    i = 0;
    for (auto* box : { &typeBox, &modelBox, &classBox })
        box->setBounds (24 + i++ * (u + 12), 254, u, 34);
    durationField.setBounds (24 + 3 * (u + 12), 254, u, 34);
    candidatesBox.setBounds (24 + 4 * (u + 12), 254, u, 34);
    settingsButton.setBounds (18, 298, 110, 26);
    rootBox.setBounds (24, 350, u, 34);
    loopToggle.setBounds (u + 36, 354, u, 26);
    tempoField.setBounds (2 * u + 48, 350, v + 10, 34);
    loopLengthBox.setBounds (2 * u + v + 64, 350, v - 16, 34);
    seedField.setBounds (3 * u + 60, 350, u, 34);
    profileSlider.setBounds (4 * u + 72, 358, u, 20);
    // Both action buttons hang from the bottom right corner, while the form above keeps fixed
    // heights. The minimum height of 470 puts this one at 400, below the settings row that ends at
    // 384.
    generateButton.setBounds (W - 194, H - 70, 170, 46);
    cancelButton.setBounds (generateButton.getX() - 122, H - 66, 110, 38);
    for (juce::Component* x : std::initializer_list<juce::Component*> { &promptField, &promptCount, &typeBox, &modelBox, &classBox,
                                                                        &durationField, &candidatesBox, &settingsButton, &generateButton,
                                                                        &cancelButton })
        x->setVisible (c);
    // The settings show only on the create tab, but settingsOpen survives a change of tab, so they
    // are back when the user returns.
    for (juce::Component* x : std::initializer_list<juce::Component*> { &rootBox, &loopToggle, &tempoField, &seedField, &profileSlider })
        x->setVisible (c && settingsOpen);
    // Needs the toggle as well, which is why the toggle's click handler calls resized().
    loopLengthBox.setVisible (c && settingsOpen && loopToggle.getToggleState());

    searchField.setBounds (24, 112, W - 260, 38);
    classFilter.setBounds (W - 224, 114, 200, 34);
    // The height leaves 24 pixels below the list, as for the renders list, which starts higher
    // because it has no search row.
    libraryList.setBounds (16, 162, W - 32, H - 186);
    for (juce::Component* x : std::initializer_list<juce::Component*> { &searchField, &classFilter, &libraryList })
        x->setVisible (l);
    chooseButton.setBounds (W / 2 - 120, 202, 240, 46);
    chooseButton.setVisible (f);
    rendersList.setBounds (16, 112, W - 32, H - 136);
    rendersList.setVisible (r);
}

void LabSourcePanel::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (inTitleBand (e.getPosition()) ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

void LabSourcePanel::mouseDown (const juce::MouseEvent& e)
{
    // Only a press that begins in the title band moves the panel. One that begins elsewhere and
    // later crosses the band is ignored until the next press.
    dragging = inTitleBand (e.getPosition());
    if (! dragging)
        return;
    dragger.startDraggingComponent (this, e);
    toFront (false);
}

void LabSourcePanel::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;
    // Passing the limits keeps the panel reachable while it moves, and userPlaced then records
    // that its position is the user's.
    dragger.dragComponent (this, e, &limits);
    userPlaced = true;
}

void LabSourcePanel::mouseUp (const juce::MouseEvent&) { dragging = false; }

void LabSourcePanel::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! inTitleBand (e.getPosition()))
        return;
    // Cleared before the parent lays out its children, so that layout already sees the panel as
    // not placed by hand. Without a parent only the flag changes.
    userPlaced = false;
    if (auto* parent = getParentComponent())
        parent->resized();
}

void LabSourcePanel::lookAndFeelChanged()
{
    // A theme switch: the texts of the fields and boxes follow the palette.
    for (auto* e : { &promptField, &durationField, &tempoField, &seedField, &searchField })
    {
        // The colour id affects text entered from now on; the call after it recolours what is
        // already in the field.
        e->setColour (juce::TextEditor::textColourId, colour (Role::ink));
        e->applyColourToAllText (colour (Role::ink));
    }
    // The placeholder colour is stored with its text, so both have to be given again. A changed
    // wording must be changed in the constructor too.
    promptField.setTextToShowWhenEmpty ("Describe the sound you want to create...", colour (Role::muted));
    tempoField.setTextToShowWhenEmpty ("not set", colour (Role::muted));
    seedField.setTextToShowWhenEmpty ("random", colour (Role::muted));
    searchField.setTextToShowWhenEmpty ("Search sounds...", colour (Role::muted));
    for (auto* b : { &typeBox, &modelBox, &classBox, &candidatesBox, &rootBox, &loopLengthBox, &classFilter })
        b->setColour (juce::ComboBox::textColourId, colour (Role::ink));
    // The colour of the prompt count depends on the palette and is set there.
    refreshGenerate();
}

bool LabSourcePanel::keyPressed (const juce::KeyPress& key)
{
    // Keys other than Escape are left unhandled for the parent. Escape counts as handled even when
    // onClose is not bound.
    if (key != juce::KeyPress::escapeKey)
        return false;
    if (onClose)
        onClose();
    return true;
}
} // namespace marrowick::lab
