/*
 * Draws and runs a modal-looking card that edits a copy of the generation options. showFor()
 * stores the options as the base and fills the controls; from then on each change of a control
 * goes through validate(), which asks the shared rules for a message, and that one string decides
 * both whether APPLY is enabled and what paint() writes at the foot of the card. Applying merges
 * the control values into the base and hands the result to onApply. Closing only calls onClose, so
 * hiding the panel is left to its owner.
 */
#include "braxel/AdvancedPanel.h"

#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick
{
namespace
{
using visual::colour;
using visual::Role;

const juce::Colour messageColour { 0xffa33b25 };
// The child bounds in resized() and the text positions in paint() are offsets within this size, so
// a change here needs both looked at.
constexpr int cardWidth = 680, cardHeight = 410;

} // namespace

AdvancedPanel::AdvancedPanel()
{
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    strengthSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    strengthSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 65, 30);
    // The slider snaps to hundredths and clamps to the range: 0.337 becomes 0.34 and 2.5 becomes
    // 2.
    strengthSlider.setRange (0.0, 2.0, 0.01);
    strengthSlider.setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
    strengthSlider.setColour (juce::Slider::textBoxTextColourId, colour (Role::ink));
    strengthSlider.setColour (juce::Slider::textBoxOutlineColourId, colour (Role::hair));
    strengthSlider.setTitle ("Character strength");

    // This limits typing to 19 digits but still lets the field be empty, so the text is also
    // passed to the rules in validate().
    seedField.setInputRestrictions (19, "0123456789");
    seedField.setTitle ("Locked generation seed");
    seedField.setColour (juce::TextEditor::textColourId, colour (Role::ink));
    seedField.setFont (visual::monoFont (13.0f));
    seedField.setJustification (juce::Justification::centredLeft);

    applyButton.setName ("primary");
    applyButton.setComponentID ("primary");
    closeButton.setName ("text");
    closeButton.setComponentID ("text");

    for (juce::Component* c : std::initializer_list<juce::Component*> { &strengthSlider, &seedField, &lockToggle, &seamRepairToggle,
                                                                        &pitchCorrectionToggle, &applyButton, &cancelButton, &closeButton })
        addAndMakeVisible (c);

    for (auto* toggle : { &lockToggle, &seamRepairToggle, &pitchCorrectionToggle })
        toggle->onClick = [this] { validate(); };
    seedField.onTextChange = [this] { validate(); };
    strengthSlider.onValueChange = [this] { validate(); };

    applyButton.onClick = [this] {
        // onClick can be called directly as a function, so the enabled state is tested here as
        // well as by the button.
        if (applyButton.isEnabled() && onApply)
            onApply (collectOptions());
    };
    cancelButton.onClick = [this] {
        if (onClose)
            onClose();
    };
    // This copies the handler, so it has to come after cancelButton.onClick is set, and a later
    // change to that one would not reach the close button.
    closeButton.onClick = cancelButton.onClick;
}

void AdvancedPanel::showFor (const GenerationOptions& options, bool customProfile)
{
    // Both members must be set before validate() runs below, since it judges the controls against
    // them.
    base = options;
    customProfileAvailable = customProfile;
    const auto opened = advancedEditsFor (options);

    // The controls are filled without notifications; otherwise validate() would run with some
    // values from the new options and others from the last opening.
    strengthSlider.setValue (opened.strength, juce::dontSendNotification);
    strengthSlider.setEnabled (customProfile);
    lockToggle.setToggleState (opened.lock, juce::dontSendNotification);
    seedField.setText (opened.seedText, juce::dontSendNotification);
    seamRepairToggle.setToggleState (opened.seamRepair, juce::dontSendNotification);
    seamRepairToggle.setEnabled (seamRepairEditable (options));
    pitchCorrectionToggle.setToggleState (opened.pitchCorrection, juce::dontSendNotification);
    pitchCorrectionToggle.setEnabled (pitchCorrectionEditable (options));

    setVisible (true);
    toFront (false);
    // Called once by hand because the silent updates did not trigger it: it sets the seed field's
    // and APPLY's state and clears any message from the last opening.
    validate();
    // JUCE can give keyboard focus only to a component that is on screen, which this one is not
    // while a parent is hidden.
    if (isShowing())
        lockToggle.grabKeyboardFocus();
}

AdvancedEdits AdvancedPanel::edits() const
{
    // The values are matched by position, and the last two are both booleans, so swapping them
    // would compile and exchange seam repair with pitch correction.
    return { strengthSlider.getValue(), lockToggle.getToggleState(), seedField.getText(), seamRepairToggle.getToggleState(),
             pitchCorrectionToggle.getToggleState() };
}

GenerationOptions AdvancedPanel::collectOptions() const { return collectAdvancedOptions (base, customProfileAvailable, edits()); }

void AdvancedPanel::validate()
{
    // The seed can be edited only while the lock is on; its text stays in the field when the lock
    // goes off.
    seedField.setEnabled (lockToggle.getToggleState());
    validationMessage = advancedMessage (base, customProfileAvailable, edits());
    applyButton.setEnabled (validationMessage.isEmpty());
    repaint();
}

bool AdvancedPanel::keyPressed (const juce::KeyPress& key)
{
    // Returning false lets other keys travel on to the parent components. Escape is consumed even
    // when onClose is not set.
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    if (onClose)
        onClose();
    return true;
}

void AdvancedPanel::resized()
{
    // In a panel of 1280 x 800 the card lands at (300, 195), which puts the close button at (926,
    // 213).
    card = juce::Rectangle<int> (cardWidth, cardHeight).withCentre (getLocalBounds().getCentre());
    auto at = [this] (int x, int y, int w, int h) { return juce::Rectangle<int> (card.getX() + x, card.getY() + y, w, h); };
    closeButton.setBounds (at (626, 18, 28, 28));
    strengthSlider.setBounds (at (32, 123, 616, 36));
    lockToggle.setBounds (at (32, 198, 125, 30));
    seedField.setBounds (at (170, 198, 180, 32));
    pitchCorrectionToggle.setBounds (at (32, 269, 292, 32));
    seamRepairToggle.setBounds (at (356, 269, 292, 32));
    // CANCEL spans x 410 to 515 and APPLY 529 to 648, leaving a gap of 14 and the card's right
    // margin of 32.
    cancelButton.setBounds (at (cardWidth - 270, cardHeight - 61, 105, 37));
    applyButton.setBounds (at (cardWidth - 151, cardHeight - 61, 119, 37));
}

void AdvancedPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.38f));
    juce::DropShadow (juce::Colours::black.withAlpha (0.22f), 28, { 0, 8 }).drawForRectangle (g, card);

    const auto cardArea = card.toFloat();
    g.setColour (colour (Role::paper));
    g.fillRoundedRectangle (cardArea, 16.0f);
    g.setColour (colour (Role::hair));
    // Half a pixel inwards keeps the one-pixel outline inside the card's edge.
    g.drawRoundedRectangle (cardArea.reduced (0.5f), 16.0f, 1.0f);

    // The same card offsets as in resized(), in floats, so labels stay lined up with their
    // controls when the card moves.
    auto at = [this] (float x, float y, float w, float h) {
        return juce::Rectangle<float> (static_cast<float> (card.getX()) + x, static_cast<float> (card.getY()) + y, w, h);
    };
    const auto left = juce::Justification::centredLeft;
    g.setColour (colour (Role::ink));
    g.setFont (visual::uiFont (24.0f, juce::Font::bold));
    g.drawText ("Advanced", at (32, 21, 520, 35), left);
    g.setColour (colour (Role::muted));
    g.setFont (visual::uiFont (12.0f));
    g.drawText ("Musical length, tempo and root are on the recipe bar.", at (32, 59, 600, 21), left);

    g.setColour (colour (Role::hair));
    for (int y : { 91, 177, 246, 330 })
        g.drawHorizontalLine (card.getY() + y, cardArea.getX() + 32.0f, cardArea.getRight() - 32.0f);

    g.setColour (colour (Role::muted));
    g.setFont (visual::monoFont (10.0f, juce::Font::bold));
    g.drawText ("CHARACTER", at (32, 98, 300, 22), left);
    g.drawText (customProfileAvailable ? "BASE / CUSTOM PROFILE" : "BASE / NO CUSTOM PROFILE AVAILABLE", at (356, 98, 300, 22), left);
    g.drawText ("SEED", at (32, 177, 300, 22), left);

    g.setFont (visual::uiFont (11.0f));
    g.drawText ("Tune to the root chosen on the recipe", at (32, 303, 300, 18), left);
    g.drawText ("Optional seam treatment; length stays fixed", at (356, 303, 300, 18), left);

    const bool failed = validationMessage.isNotEmpty();
    g.setColour (failed ? messageColour : colour (Role::muted));
    // The text ends at x 352, short of CANCEL at 410. It may wrap to two lines, and the scale of
    // 1.0 keeps the letters from being squeezed.
    g.drawFittedText (failed ? validationMessage : juce::String ("Applies to the next generation"),
                      at (32, cardHeight - 61, 320, 37).toNearestInt(), left, 2, 1.0f);
}
} // namespace marrowick
