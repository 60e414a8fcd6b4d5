/*
 * Keeps one recipe, a free duration and a candidate count in step with the controls that edit
 * them. A user change runs a control's handler, which writes the value into the recipe and then
 * either reports it directly or, when other controls or the layout depend on it, goes through
 * reapply to refill everything first. While setRecipe fills the controls, the updating flag keeps
 * the handlers and report from sending anything. Both resized and paint ask loopRecipe which of
 * two column layouts applies, so a change of loop state needs a new layout as well as a repaint.
 */
#include "braxel/RecipeControls.h"

#include "braxel/workbench/RecipeRules.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick
{
namespace
{
using visual::colour;
using visual::Role;

const juce::Colour outsideRangeColour { 0xffa33b25 };

void setUpField (juce::TextEditor& field, const juce::String& title)
{
    field.setName ("field");
    field.setComponentID ("field");
    field.setFont (visual::uiFont (13.0f, juce::Font::bold));
    field.setColour (juce::TextEditor::textColourId, colour (Role::ink));
    field.setTitle (title);
}

void setUpNumberField (juce::TextEditor& field, const juce::String& title)
{
    setUpField (field, title);
    // Typed text is held to seven characters of digits and points, so a minus sign or an exponent
    // cannot be entered.
    field.setInputRestrictions (7, "0123456789.");
}

void setUpTagField (juce::TextEditor& field, const juce::String& text)
{
    setUpField (field, text);
    field.setTextToShowWhenEmpty (text, colour (Role::muted));
}

void setUpSlider (juce::Slider& slider, double low, double high, double step, double middle, const juce::String& title)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setRange (low, high, step);
    // Puts the given value at the middle of the track: the duration slider runs from 0.1 to 120
    // but has 4 at its centre, which leaves more travel for short sounds.
    slider.setSkewFactorFromMidPoint (middle);
    slider.setTitle (title);
}
} // namespace

RecipeControls::RecipeControls()
{
    // The bar itself lets clicks through to what lies behind it, while its children still receive
    // theirs.
    setInterceptsMouseClicks (false, true);

    classBox.addItem ("Auto", 1);
    // A ComboBox keeps id 0 for "nothing selected", so Auto has id 1 and class i has id i + 2.
    // setRecipe relies on the same offset.
    for (int i = 0; i < soundClasses().size(); ++i)
        classBox.addItem (soundClasses()[i], i + 2);
    classBox.setTitle ("Sound class");

    setUpNumberField (freeLengthField, "Free duration in seconds");
    setUpNumberField (tempoField, "Fixed loop tempo in BPM");
    tempoField.setTooltip ("BPM and musical length set exact file length. Rhythm is model-guided; seam repair is optional in Advanced.");

    // The beat count serves as the item id, so the selected id can be stored in recipe.beats
    // without a lookup.
    for (auto beats : musicalLengthBeats())
        musicalLengthBox.addItem (musicalLengthLabel (beats), beats);
    musicalLengthBox.setTitle ("Musical length; 4/4, four beats per bar");

    rootBox.addItem ("No note", 1);
    // The offset of 2 leaves id 1 for "No note", which reads back as -1; middle C, note 60, has id
    // 62.
    for (int note = 0; note < 128; ++note)
        rootBox.addItem (rootNoteName (note), note + 2);
    rootBox.setTitle ("Root note; No note means no requested root, middle C is C4");

    for (int n = 1; n <= 4; ++n)
        candidatesBox.addItem (juce::String (n), n);
    candidatesBox.setTitle ("Candidates");

    setUpSlider (lengthSlider, 0.1, 120.0, 0.01, 4.0, "Duration");
    setUpSlider (tempoSlider, 1.0, 400.0, 0.1, 120.0, "Tempo");

    modelBox.addItem ("Sound", 1);
    modelBox.addItem ("Music", 2);
    // Stays disabled until setMusicAvailable enables it.
    modelBox.setItemEnabled (2, false);
    modelBox.setSelectedId (1, juce::dontSendNotification);
    modelBox.setTitle ("Model: Sound (sound effects and samples) or Music");
    modelBox.setTooltip ("Music becomes available when the engine has the music model");

    typeBox.addItem ("Any type", 1);
    typeBox.addItem ("Sound effect", 2);
    typeBox.addItem ("Instrument", 3);
    typeBox.addItem ("Music", 4);
    typeBox.setTitle ("What you make: sound effect, instrument or music (optional)");

    setUpTagField (genresField, "Genre, e.g. Jazz, Funk");
    setUpTagField (instrumentsField, "Instruments, e.g. Piano, Bass");
    setUpTagField (moodField, "Mood, e.g. warm, dark");
    duoToggle.setTitle ("Two instruments together");

    for (juce::Component* child : std::initializer_list<juce::Component*> {
             &classBox, &freeLengthField, &tempoField, &musicalLengthBox, &rootBox, &candidatesBox, &lengthSlider, &tempoSlider,
             &loopToggle, &modelBox, &typeBox, &genresField, &instrumentsField, &moodField, &duoToggle })
        addAndMakeVisible (child);

    connectCallbacks();
    GenerationOptions defaults;
    setRecipe (defaults, 4.0, 4);
}

// Each handler returns at once while setRecipe is filling the controls. The class, loop and
// musical length handlers end in reapply; the others end in report, which leaves the text being
// typed untouched.
void RecipeControls::connectCallbacks()
{
    typeBox.onChange = [this] {
        if (updating)
            return;
        recipe.trackType = trackTypeForId (typeBox.getSelectedId());
        report();
    };
    // Binds a text field to one string member of the recipe, so the three tag fields share one
    // handler body.
    auto tagField = [this] (juce::TextEditor& field, juce::String GenerationOptions::*member) {
        field.onTextChange = [this, &field, member] {
            if (updating)
                return;
            recipe.*member = field.getText();
            report();
        };
    };
    tagField (genresField, &GenerationOptions::genres);
    tagField (instrumentsField, &GenerationOptions::instruments);
    tagField (moodField, &GenerationOptions::mood);
    duoToggle.onClick = [this] {
        if (updating)
            return;
        recipe.duo = duoToggle.getToggleState();
        report();
    };
    modelBox.onChange = [this] {
        if (updating)
            return;
        recipe.modelId = modelBox.getSelectedId() == 2 ? "small-music" : "";
        report();
    };
    classBox.onChange = [this] {
        if (updating)
            return;
        recipe.sampleClass = classBox.getSelectedId() > 1 ? classBox.getText() : juce::String();
        // A class can make the recipe a loop by itself. A loop's length comes from its tempo and
        // beats, so a missing tempo becomes 120 BPM before the controls are refilled.
        if (loopRecipe() && recipe.bpm <= 0.0)
            recipe.bpm = 120.0;
        reapply();
    };
    loopToggle.onClick = [this] {
        if (updating)
            return;
        recipe.loop = loopToggle.getToggleState();
        if (recipe.loop && recipe.bpm <= 0.0)
            recipe.bpm = 120.0;
        reapply();
    };
    rootBox.onChange = [this] {
        if (updating)
            return;
        // Undoes the id offset: id 62 gives note 60 and "No note" gives -1. Without a root, pitch
        // correction is switched off too.
        recipe.rootMidi = rootBox.getSelectedId() - 2;
        if (recipe.rootMidi < 0)
            recipe.pitchCorrect = false;
        report();
    };
    candidatesBox.onChange = [this] {
        if (updating)
            return;
        candidateCount = candidatesBox.getSelectedId();
        report();
    };
    musicalLengthBox.onChange = [this] {
        if (updating)
            return;
        recipe.beats = musicalLengthBox.getSelectedId();
        reapply();
    };
    freeLengthField.onTextChange = [this] {
        if (updating)
            return;
        // The parsed value is kept as it is and only the slider is limited: a parsed 500 is
        // reported as 500 while the thumb rests at 120. That way durationMessage judges what was
        // typed.
        freeDurationSec = strictDecimal (freeLengthField.getText());
        // Sent without a notification, since the slider's own handler would rewrite the field with
        // two decimals while the user is typing.
        lengthSlider.setValue (juce::jlimit (0.1, 120.0, freeDurationSec), juce::dontSendNotification);
        report();
    };
    tempoField.onTextChange = [this] {
        if (updating)
            return;
        recipe.bpm = strictDecimal (tempoField.getText());
        tempoSlider.setValue (juce::jlimit (1.0, 400.0, recipe.bpm), juce::dontSendNotification);
        // Which musical lengths are allowed depends on the tempo, so the items are refreshed on
        // each tempo change.
        updateMusicalLengthItems();
        report();
    };
    lengthSlider.onValueChange = [this] {
        if (updating)
            return;
        freeDurationSec = lengthSlider.getValue();
        // Two decimals match the slider's step of 0.01; the tempo slider below uses one decimal
        // for its step of 0.1.
        freeLengthField.setText (juce::String (freeDurationSec, 2), juce::dontSendNotification);
        report();
    };
    tempoSlider.onValueChange = [this] {
        if (updating)
            return;
        recipe.bpm = tempoSlider.getValue();
        tempoField.setText (juce::String (recipe.bpm, 1), juce::dontSendNotification);
        updateMusicalLengthItems();
        report();
    };
}

bool RecipeControls::loopRecipe() const { return isLoopRecipe (recipe); }

// Replaces the recipe and refills every control from it without calling onChange. It may be called
// again at any time, and reapply uses it after a user change.
void RecipeControls::setRecipe (const GenerationOptions& options, double freeDuration, int candidates)
{
    updating = true;
    // May assign the recipe to itself, because reapply passes the member in.
    recipe = options;
    // Whatever operation the loaded options carried, this bar reports a text recipe.
    recipe.operation = "text";
    freeDurationSec = freeDuration;
    candidateCount = candidates;

    const auto classIndex = soundClasses().indexOf (recipe.sampleClass);
    // An unknown or empty class gives index -1 and falls back to Auto; index 0 selects id 2.
    classBox.setSelectedId (classIndex >= 0 ? classIndex + 2 : 1, juce::dontSendNotification);
    rootBox.setSelectedId (recipe.rootMidi + 2, juce::dontSendNotification);
    candidatesBox.setSelectedId (candidateCount, juce::dontSendNotification);

    freeLengthField.setText (juce::String (freeDurationSec, 2), juce::dontSendNotification);
    // A recipe without a tempo shows an empty field rather than "0.0".
    tempoField.setText (recipe.bpm <= 0.0 ? juce::String() : juce::String (recipe.bpm, 1), juce::dontSendNotification);
    lengthSlider.setValue (juce::jlimit (0.1, 120.0, freeDurationSec), juce::dontSendNotification);
    tempoSlider.setValue (juce::jlimit (1.0, 400.0, recipe.bpm), juce::dontSendNotification);

    // A loaded length that the list lacks is added, since a ComboBox can only select an id it
    // holds. The new item stays in the list afterwards.
    if (recipe.beats > 0 && musicalLengthBox.indexOfItemId (recipe.beats) < 0)
        musicalLengthBox.addItem (musicalLengthLabel (recipe.beats), recipe.beats);
    musicalLengthBox.setSelectedId (recipe.beats, juce::dontSendNotification);

    // Shows whether the recipe loops in effect, which a loop class decides even when recipe.loop
    // is false. Such a class also locks the toggle, so the two cannot disagree.
    loopToggle.setToggleState (loopRecipe(), juce::dontSendNotification);
    loopToggle.setEnabled (! isLoopClass (recipe.sampleClass));

    modelBox.setSelectedId (recipe.modelId == "small-music" ? 2 : 1, juce::dontSendNotification);
    typeBox.setSelectedId (idForTrackType (recipe.trackType), juce::dontSendNotification);
    genresField.setText (recipe.genres, juce::dontSendNotification);
    instrumentsField.setText (recipe.instruments, juce::dontSendNotification);
    moodField.setText (recipe.mood, juce::dontSendNotification);
    duoToggle.setToggleState (recipe.duo, juce::dontSendNotification);

    updating = false;
    updateMusicalLengthItems();
    // Called directly because the component's size has not changed, yet the loop state decides
    // which fields are visible and where the tempo goes.
    resized();
    repaint();
}

void RecipeControls::report()
{
    // The repaint below happens even when nothing is sent, since the painted loop length depends
    // on the recipe.
    if (! updating && onChange)
        onChange (recipe, freeDurationSec, candidateCount);
    repaint();
}

void RecipeControls::reapply()
{
    if (updating)
        return;
    // setRecipe clears the updating flag before it returns, so the report that follows reaches
    // onChange with the controls already in step.
    setRecipe (recipe, freeDurationSec, candidateCount);
    report();
}

void RecipeControls::updateMusicalLengthItems()
{
    for (int i = 0; i < musicalLengthBox.getNumItems(); ++i)
    {
        const auto beats = musicalLengthBox.getItemId (i);
        // Items are enabled by id, which here is the beat count, not by their index i.
        musicalLengthBox.setItemEnabled (beats, musicalLengthAllowed (beats, recipe.bpm));
    }
    repaint();
}

juce::String RecipeControls::durationMessage() const
{
    juce::String message;
    // Only the message is used here; paint reads an empty one as a valid duration.
    validateDuration (recipe, freeDurationSec, message);
    return message;
}

void RecipeControls::setExtrasRowShown (bool shown)
{
    extrasRowShown = shown;
    // Only visibility changes: resized places these controls even while they are hidden, so no new
    // layout is needed.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &typeBox, &genresField, &instrumentsField, &moodField, &duoToggle })
        c->setVisible (shown);
    repaint();
}

void RecipeControls::setMusicAvailable (bool available) { modelBox.setItemEnabled (2, available); }

void RecipeControls::resized()
{
    const auto width = static_cast<float> (getWidth());
    const auto w = width / 5.0f;
    // Five equal columns, each after the first inset by 12 pixels. At a width of 1000, w is 200:
    // column 1 starts at 212, its controls are 175 wide and end at 387, the grid line stands at
    // 391 and column 2 starts at 412.
    auto columnX = [w] (int i) { return i == 0 ? 0 : juce::roundToInt (static_cast<float> (i) * w + 12.0f); };
    const auto controlWidth = juce::roundToInt (w - 25.0f);
    const bool loop = loopRecipe();

    modelBox.setBounds (juce::roundToInt (width / 2.0f - 170.0f), 0, 120, 23);
    loopToggle.setBounds (juce::roundToInt (width / 2.0f - 40.0f), 0, 110, 23);

    classBox.setBounds (columnX (0), 40, controlWidth, 27);
    freeLengthField.setVisible (! loop);
    lengthSlider.setVisible (! loop);
    freeLengthField.setBounds (columnX (1), 40, controlWidth, 27);
    lengthSlider.setBounds (columnX (1), 68, controlWidth, 12);
    // In a loop recipe the tempo moves into the column the free length leaves, and the musical
    // length takes the tempo's place in column 2.
    const auto tempoColumn = loop ? 1 : 2;
    tempoField.setBounds (columnX (tempoColumn), 40, controlWidth, 27);
    tempoSlider.setBounds (columnX (tempoColumn), 68, controlWidth, 12);
    musicalLengthBox.setVisible (loop);
    musicalLengthBox.setBounds (columnX (2), 40, controlWidth, 27);
    rootBox.setBounds (columnX (3), 40, controlWidth, 27);
    candidatesBox.setBounds (columnX (4), 40, controlWidth, 27);

    typeBox.setBounds (columnX (0), 86, controlWidth, 22);
    genresField.setBounds (columnX (1), 86, controlWidth, 22);
    instrumentsField.setBounds (columnX (2), 86, controlWidth, 22);
    moodField.setBounds (columnX (3), 86, controlWidth, 22);
    duoToggle.setBounds (columnX (4), 86, 90, 22);
}

void RecipeControls::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth()) / 5.0f;
    // Must follow the column formula in resized, or the headings no longer line up with the
    // controls.
    auto columnX = [w] (int i) { return i == 0 ? 0.0f : static_cast<float> (i) * w + 12.0f; };
    const bool loop = loopRecipe();

    g.setColour (colour (Role::muted));
    g.setFont (visual::monoFont (10.0f, juce::Font::bold));
    g.drawText ("01 / GENERATION RECIPE", juce::Rectangle<float> (0, 0, 300, 23), juce::Justification::centredLeft);

    g.setFont (visual::monoFont (9.5f));
    const auto headings = recipeHeadings (loop);
    for (int i = 0; i < headings.size(); ++i)
        g.drawText (headings[i], juce::Rectangle<float> (columnX (i), 24, w - 22.0f, 15), juce::Justification::centredLeft);

    g.setColour (colour (Role::hair));
    // With the tag row shown, the vertical lines stop at 80, above the horizontal line at 82 and
    // the row that starts at 86.
    const auto bottom = extrasRowShown ? 80.0f : static_cast<float> (getHeight()) - 8.0f;
    for (int i = 1; i <= 4; ++i)
        g.drawVerticalLine (juce::roundToInt (static_cast<float> (i) * w - 9.0f), 38.0f, bottom);
    if (extrasRowShown)
        g.drawHorizontalLine (82, 0.0f, static_cast<float> (getWidth()));

    if (loop)
    {
        juce::String message;
        validateDuration (recipe, freeDurationSec, message);
        g.setColour (message.isEmpty() ? colour (Role::muted) : outsideRangeColour);
        g.setFont (visual::monoFont (9.0f));
        // Sits in column 2 just below the musical length box, which ends at 67.
        g.drawText (loopLengthText (recipe), juce::Rectangle<float> (2.0f * w + 12.0f, 68, w - 22.0f, 15), juce::Justification::centredLeft);
    }
}
} // namespace marrowick
