/*
 * Runs a numeric box that can be dragged or typed into; it holds the current value, while
 * callbacks supply units and mapping. Press, drag and release go through the gesture, which
 * decides whether a step counts as a change and whether a final report is owed. A double-click
 * ends that gesture and lays a text editor over the box, and Return, Escape or lost focus removes
 * the editor by a posted message.
 */
#include "lab/channel/LabValueField.h"

#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick::lab
{
using visual::Role;

LabValueField::LabValueField()
{
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    setRepaintsOnMouseActivity (false);
}

LabValueField::~LabValueField() = default;

juce::String LabValueField::shownText() const
{
    return formatValue ? formatValue (value) : juce::String (value);
}

void LabValueField::mouseDown (const juce::MouseEvent& e)
{
    gesture.press (value, e.position.y);
}

void LabValueField::mouseDrag (const juce::MouseEvent& e)
{
    if (! gesture.dragging || ! dragValue)
        return;
    // The mapping starts from the value at the press and the whole distance moved, not from the
    // last step, so rounding in one step is not carried into the next.
    const auto v = gesture.step (value, dragValue (gesture.startValue, gesture.upwards (e.position.y), e.mods.isShiftDown()));
    if (! v)
        return;
    // Stored before onChange runs, so a callback that reads the field sees the new number.
    value = *v;
    repaint();
    if (onChange)
        onChange (value, false);
}

void LabValueField::mouseUp (const juce::MouseEvent&)
{
    if (gesture.release() && onChange)
        onChange (value, true);
}

void LabValueField::mouseDoubleClick (const juce::MouseEvent&)
{
    gesture.cancel();
    editor.reset();
    editor = std::make_unique<juce::TextEditor>();
    // Counted up before the new callbacks can post a close, so one left over from the previous
    // editor no longer matches.
    ++editorGeneration;
    addAndMakeVisible (*editor);
    editor->setBounds (getLocalBounds().reduced (2));
    editor->setFont (visual::monoFont (12.0f, juce::Font::bold));
    editor->setText (shownText(), true);
    editor->selectAll();
    editor->onReturnKey = [this] {
        // Text that parseText rejects leaves the value as it was; the editor closes either way.
        if (parseText)
            if (const auto v = parseText (editor->getText()))
            {
                value = *v;
                if (onChange)
                    onChange (value, true);
            }
        closeEditorLater();
    };
    editor->onEscapeKey = [this] { closeEditorLater(); };
    editor->onFocusLost = [this] { closeEditorLater(); };
    editor->grabKeyboardFocus();
    repaint();
}

void LabValueField::closeEditorLater()
{
    // Never from inside the editor's own callback: the deletion runs from the message loop.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<LabValueField> (this), generation = editorGeneration] {
        // Return followed by lost focus posts two closes for one editor: the second finds none and
        // does nothing.
        if (safe == nullptr || safe->editorGeneration != generation || safe->editor == nullptr)
            return;
        safe->editor.reset();
        safe->repaint();
    });
}

void LabValueField::resized()
{
    if (editor != nullptr)
        editor->setBounds (getLocalBounds().reduced (2));
}

void LabValueField::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (visual::colour (Role::raised));
    g.fillRoundedRectangle (area, 5.0f);
    const bool lit = isMouseOverOrDragging() || gesture.dragging;
    g.setColour (lit ? visual::colour (Role::orange).withAlpha (0.7f) : visual::colour (Role::well));
    g.drawRoundedRectangle (area, 5.0f, 1.0f);
    if (editor != nullptr)
        return;
    g.setColour (visual::colour (Role::ink));
    const auto font = visual::monoFont (12.0f, juce::Font::bold);
    g.setFont (font);
    // A narrow field (the EQ's bands in a small window) gives up its margin first, then narrows
    // the glyphs, so the whole value stays readable instead of being cut to its first digits.
    const auto text = shownText();
    // 30 px of room gives an inset of 8, 10 px gives 5, and 2 px gives the minimum of 3, where the
    // text is squeezed.
    const float room = (float) getWidth() - font.getStringWidthFloat (text);
    const int inset = (int) std::floor (juce::jlimit (3.0f, 8.5f, room / 2.0f));
    g.drawFittedText (text, juce::Rectangle<int> (inset, 0, std::max (getWidth() - 2 * inset, 0), getHeight()),
                      juce::Justification::centredLeft, 1, 0.6f);
}
} // namespace marrowick::lab
