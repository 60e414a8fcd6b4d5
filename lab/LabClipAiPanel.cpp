/*
 * Edits one set of clip generation settings and hands it to onRequest. The settings member keeps
 * times in seconds, while the sliders show them in units that depend on the tempo: updateRanges
 * converts towards the sliders and collect converts back. Mode and tempo live in settings and are
 * changed through setMode and takeTempo; the other values are read from the controls when collect
 * runs. checkPrompt decides whether the request may be sent, and submit relies on it for both the
 * button and the Return key.
 */
#include "lab/LabClipAiPanel.h"

#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick::lab
{
using visual::colour;
using visual::Role;

namespace
{
// In the order of the mode buttons, which are matched to these by index.
const juce::StringArray& modes()
{
    static const juce::StringArray m { "variation", "inpaint", "continue" };
    return m;
}

void sliderLook (juce::Slider& s)
{
    s.setSliderStyle (juce::Slider::LinearHorizontal);
    s.setTextBoxStyle (juce::Slider::TextBoxRight, false, 74, 22);
}
} // namespace

// A bar of zero or fewer beats is taken as one, so that bars never convert to zero seconds. The
// saved region is made usable for this clip before a slider sees it.
LabClipAiPanel::LabClipAiPanel (const juce::String& trackName, double clipSeconds, const LabClipAi& saved, int bars)
    : clipSec (clipSeconds), settings (withUsableRegion (saved, clipSeconds)), beatsPerBar (std::max (bars, 1)),
      title (clipAiHeading (trackName, clipSeconds))
{
    setTitle (title);
    for (auto* text : { "VARIATION", "INPAINT", "CONTINUE" })
    {
        auto b = std::make_unique<juce::TextButton> (text);
        b->setName ("mode");
        // A click does not flip the button by itself; syncMode sets all three from the mode, so
        // they cannot disagree with it.
        b->setClickingTogglesState (false);
        // Read before the push below, so the first button gets index 0, "variation".
        const auto mode = modes()[static_cast<int> (modeButtons.size())];
        b->onClick = [this, mode] { setMode (mode); };
        addAndMakeVisible (*b);
        modeButtons.push_back (std::move (b));
    }
    for (auto* s : { &amountSlider, &regionFrom, &regionTo, &continueSlider })
    {
        sliderLook (*s);
        addChildComponent (*s);
    }
    amountSlider.setRange (1.0, 100.0, 1.0);
    amountSlider.setTextValueSuffix (" %");
    amountSlider.setValue (settings.amount * 100.0, juce::dontSendNotification);
    amountSlider.setTooltip ("How far the result may move from the clip (1 % = close, 100 % = free)");
    // The handle being moved stops one gap short of the other, which stays put. Correcting without
    // a notification keeps the two handlers from calling each other.
    regionFrom.onValueChange = [this] {
        if (regionFrom.getValue() > regionTo.getValue() - sliderRanges.gap)
            regionFrom.setValue (std::max (regionTo.getValue() - sliderRanges.gap, 0.0), juce::dontSendNotification);
    };
    regionTo.onValueChange = [this] {
        if (regionTo.getValue() < regionFrom.getValue() + sliderRanges.gap)
            regionTo.setValue (std::min (regionFrom.getValue() + sliderRanges.gap, sliderRanges.regionMax), juce::dontSendNotification);
    };

    updateRanges();

    tempoEditor.setInputRestrictions (6, "0123456789.");
    tempoEditor.setJustification (juce::Justification::centred);
    tempoEditor.setText (settings.tempo > 0.0 ? tempoText (settings.tempo) : juce::String(), false);
    tempoEditor.setTextToShowWhenEmpty ("OFF", colour (Role::muted));
    tempoEditor.setTooltip ("Tempo sent in the prompt. Blank = no tempo (free or off-grid results). Regions and Continue use it for beats and bars.");
    tempoEditor.onTextChange = [this] { takeTempo(); };
    promptEditor.setText (settings.prompt, false);
    promptEditor.setTextToShowWhenEmpty ("Describe the result, e.g. darker, metallic tail", colour (Role::muted));
    promptEditor.setTitle ("Prompt");
    promptEditor.onTextChange = [this] { checkPrompt(); };
    promptEditor.onReturnKey = [this] { submit(); };
    countLabel.setFont (visual::monoFont (10.0f));
    // The item ids equal the counts, which lets collect use the selected id as the number of
    // results.
    for (int i = 1; i <= 4; ++i)
        countBox.addItem (juce::String (i) + (i == 1 ? " result" : " results"), i);
    // A saved count outside the list is clamped, 0 to 1 and 9 to 4; an id without an item would
    // leave the box empty and collect would read 0.
    countBox.setSelectedId (juce::jlimit (1, 4, settings.count), juce::dontSendNotification);
    replaceToggle.setToggleState (settings.replace, juce::dontSendNotification);
    replaceToggle.setTooltip ("Put the first result in the clip's place as soon as it arrives (Ctrl+Z restores the clip); the others wait in REVIEW");
    generateButton.setName ("mode");
    generateButton.setToggleState (true, juce::dontSendNotification);
    generateButton.onClick = [this] { submit(); };
    modelBox.setName ("boxed");
    modelBox.addItem ("Sound", 1);
    modelBox.addItem ("Music", 2);
    modelBox.setSelectedId (settings.model == "small-music" ? 2 : 1, juce::dontSendNotification);
    modelBox.setTitle ("Model the edit runs on");
    modelBox.setTooltip ("Sound: sound effects and samples. Music: musical material. Best: the model that made the clip.");
    for (juce::Component* c : std::initializer_list<juce::Component*> { &tempoEditor, &promptEditor, &countLabel, &countBox, &replaceToggle,
                                                                        &generateButton, &modelBox })
        addAndMakeVisible (c);
    // Sets the first text colours; a later change of theme comes through the same method.
    lookAndFeelChanged();
    setSize (520, 356);
    // Comes last because the four sliders start hidden: this shows those of the saved mode and
    // runs the first prompt check.
    syncMode();
}

// Fits the sliders to the current tempo and writes the seconds in settings into them. Ranges go
// first, since a slider clamps a value to the range it has at that moment, and the silent writes
// keep the gap handlers from acting while one end still holds its old value.
void LabClipAiPanel::updateRanges()
{
    sliderRanges = clipAiRanges (clipSec, settings.tempo, beatsPerBar);
    const auto& r = sliderRanges;
    for (auto* s : { &regionFrom, &regionTo })
    {
        s->setRange (0.0, r.regionMax, r.step);
        s->setTextValueSuffix (r.regionSuffix);
    }
    regionFrom.setValue (settings.regionStart / r.unit, juce::dontSendNotification);
    regionTo.setValue (settings.regionEnd / r.unit, juce::dontSendNotification);
    continueSlider.setRange (r.continueMin, r.continueMax, r.continueStep);
    continueSlider.setTextValueSuffix (r.continueSuffix);
    continueSlider.setValue (continueSliderValue (r, settings.continueSeconds), juce::dontSendNotification);
}

// Starts from settings to carry the mode and the tempo along, then reads the controls, hidden
// sliders included, so a value survives a switch to another mode and back.
LabClipAi LabClipAiPanel::collect() const
{
    auto s = settings;
    // Seconds per beat with a tempo, otherwise 1 for sliders already in seconds. It must equal the
    // unit updateRanges divides by, or the region would shift at each conversion.
    const double unit = s.tempo > 0.0 ? 60.0 / s.tempo : 1.0;
    s.prompt = promptEditor.getText().trim();
    s.amount = amountSlider.getValue() / 100.0;
    s.regionStart = regionFrom.getValue() * unit;
    // A position in beats can pass the clip's end: 8 beats at 120 BPM are 4 s, cut to 3.9 s for a
    // clip of that length.
    s.regionEnd = std::min (regionTo.getValue() * unit, clipSec);
    // With a tempo the slider counts bars: 2 bars of 4 beats at 120 BPM are 2 * 4 * 0.5 = 4 s.
    s.continueSeconds = s.tempo > 0.0 ? continueSlider.getValue() * beatsPerBar * unit : continueSlider.getValue();
    s.count = countBox.getSelectedId();
    s.replace = replaceToggle.getToggleState();
    s.model = modelBox.getSelectedId() == 2 ? "small-music" : "";
    return s;
}

// One result drives the message, its colour, the editor's accessible description and the button.
// It takes the tempo as well as the text, so takeTempo has to run it again.
void LabClipAiPanel::checkPrompt()
{
    const auto check = clipAiPromptCheck (promptEditor.getText(), settings.tempo);
    countLabel.setText (check.text, juce::dontSendNotification);
    countLabel.setColour (juce::Label::textColourId, colour (check.valid ? Role::muted : Role::alert));
    promptEditor.setDescription (check.text);
    generateButton.setEnabled (check.valid);
}

void LabClipAiPanel::takeTempo()
{
    // The sliders must be read while settings still has the old tempo they are scaled by; only
    // then may the tempo change and updateRanges rescale them.
    settings = collect();
    const auto typed = tempoEditor.getText().getDoubleValue();
    // Runs at each keystroke, so a half-typed number counts as no tempo: "1" and "12" give 0,
    // "120" gives 120.
    settings.tempo = typed >= 20.0 && typed <= 400.0 ? typed : 0.0;
    updateRanges();
    checkPrompt();
    repaint();
}

void LabClipAiPanel::setMode (const juce::String& mode)
{
    settings = collect();
    settings.mode = mode;
    syncMode();
}

// Brings the buttons and sliders in line with settings.mode. The repaint is needed because paint
// draws the row labels by mode.
void LabClipAiPanel::syncMode()
{
    for (int i = 0; i < 3; ++i)
        modeButtons[static_cast<size_t> (i)]->setToggleState (settings.mode == modes()[i], juce::dontSendNotification);
    amountSlider.setVisible (settings.mode == "variation");
    regionFrom.setVisible (settings.mode == "inpaint");
    regionTo.setVisible (settings.mode == "inpaint");
    continueSlider.setVisible (settings.mode == "continue");
    checkPrompt();
    repaint();
}

void LabClipAiPanel::submit()
{
    // The Return key arrives here without passing the button, so its enabled state is checked by
    // hand; a refused prompt gets the focus back.
    checkPrompt();
    if (! generateButton.isEnabled())
    {
        promptEditor.grabKeyboardFocus();
        return;
    }
    // The box closes only if the handler accepts; on false, or without a handler, the panel stays
    // open with its contents.
    if (onRequest && onRequest (collect()))
        if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
            box->dismiss();
}

void LabClipAiPanel::lookAndFeelChanged()
{
    for (auto* e : { &promptEditor, &tempoEditor })
    {
        e->setColour (juce::TextEditor::textColourId, colour (Role::ink));
        // Setting the colour alone affects text typed later; this recolours what is already there.
        // The placeholder carries a colour of its own and is set again for that reason.
        e->applyColourToAllText (colour (Role::ink));
        e->setTextToShowWhenEmpty (e == &tempoEditor ? "OFF" : "Describe the result, e.g. darker, metallic tail", colour (Role::muted));
    }
    for (auto* b : { &countBox, &modelBox })
        b->setColour (juce::ComboBox::textColourId, colour (Role::ink));
    repaint();
}

void LabClipAiPanel::resized()
{
    const int W = getWidth();
    for (int i = 0; i < 3; ++i)
        modeButtons[static_cast<size_t> (i)]->setBounds (16 + 160 * i, 44, 152, 34);
    amountSlider.setBounds (136, 92, W - 152, 24);
    // The amount, region start and continue sliders share this row, as syncMode shows only those
    // of one mode.
    regionFrom.setBounds (136, 92, W - 152, 24);
    regionTo.setBounds (136, 122, W - 152, 24);
    continueSlider.setBounds (136, 92, W - 152, 24);
    promptEditor.setBounds (136, 158, W - 152, 28);
    countLabel.setBounds (16, 190, W - 32, 32);
    countBox.setBounds (136, 224, 140, 28);
    tempoEditor.setBounds (352, 224, 72, 28);
    replaceToggle.setBounds (16, 266, W - 32, 26);
    generateButton.setBounds (W - 176, 306, 160, 36);
    modelBox.setBounds (136, 310, 140, 28);
}

void LabClipAiPanel::paint (juce::Graphics& g)
{
    const int W = getWidth();
    g.fillAll (colour (Role::popup));
    g.setColour (colour (Role::ink));
    g.setFont (visual::uiFont (13.0f, juce::Font::bold));
    g.drawText (title, 16, 10, W - 32, 22, juce::Justification::centredLeft, true);
    g.setColour (colour (Role::muted));
    g.setFont (visual::monoFont (10.0f));
    // The row positions here are written by hand to match resized, so moving a control means
    // moving its label too.
    const auto label = [&g] (const juce::String& text, int y) { g.drawText (text, 16, y, 120, 22, juce::Justification::centredLeft, true); };
    if (settings.mode == "variation")
        label ("AMOUNT", 92);
    else if (settings.mode == "inpaint")
    {
        label ("REGION FROM", 92);
        label ("REGION TO", 122);
    }
    else
        label ("ADD", 92);
    label ("PROMPT", 160);
    label ("RESULTS", 226);
    label ("MODEL", 311);
    g.drawText ("TEMPO", 296, 226, 60, 28, juce::Justification::centredLeft, true);
    // Follows the accepted tempo, not the typed text: "12" in the editor still reads NOT SENT.
    g.drawFittedText (settings.tempo > 0.0 ? "IN PROMPT" : "NOT SENT", { 432, 226, W - 448, 28 }, juce::Justification::centredLeft, 1);
}
} // namespace marrowick::lab
