/*
 * Shows and edits one effect parameter: a row of segments for choices, or a slider with typed
 * entry for continuous values. Edits update the shown value and go out through onChange, whose
 * flag tells live steps of a drag from a finished edit. Values from outside come in through
 * setValue, which never calls onChange, so the owner can echo a change back without a loop. The
 * typed entry box exists only while it is in use and is deleted by a posted message.
 */
#include "lab/effects/LabParamControl.h"

#include "lab/effects/ParamValueText.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick::lab
{
using visual::Role;

// Only the descriptor's address is kept, so the descriptor has to outlive the control.
LabParamControl::LabParamControl (const ParamDescriptor& d) : param (&d), current (d.defaultValue)
{
    setTitle (d.label);
    setRepaintsOnMouseActivity (true);
}

LabParamControl::~LabParamControl() = default;

juce::StringArray LabParamControl::choiceNames() const
{
    return paramChoiceNames (*param);
}

float LabParamControl::normalisedValue (float v) const
{
    return paramPosition (*param, v);
}

void LabParamControl::setValue (float v)
{
    // During a drag the user's value wins: refreshes from outside are dropped so they can't pull
    // the knob from under the pointer.
    if (dragging || v == current)
        return;
    current = v;
    repaint();
}

// Dimming changes the drawing and the tooltip only; the mouse methods don't consult it, so a
// dimmed control can still be edited.
void LabParamControl::setDimmed (bool dim, const juce::String& note)
{
    if (dim == dimmed && note == noteText)
        return;
    dimmed = dim;
    noteText = note;
    setTooltip (note);
    repaint();
}

void LabParamControl::report (float v, bool final)
{
    // Stored before the callback runs, so an owner that answers with setValue of the same value
    // causes no further work.
    current = v;
    repaint();
    if (onChange)
        onChange (v, final);
}

void LabParamControl::mouseDown (const juce::MouseEvent& e)
{
    const bool right = e.mods.isRightButtonDown();
    if (param->kind != ParamKind::continuous)
    {
        if (right)
            return;
        // A press that hits no segment reports nothing.
        if (const auto index = choiceSegmentAt (choiceNames().size(), e.position.x, e.position.y, (float) getWidth(),
                                                (float) getHeight()))
            report ((float) *index, true);  // also when it is the choice shown: the owner hears the press
        return;
    }
    if (right)
    {
        openTypeIn();
        return;
    }
    // A press only notes where the gesture starts; the value doesn't jump to the pointer.
    dragStartValue = current;
    dragStartX = e.position.x;
    dragging = true;
    moved = false;
}

void LabParamControl::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;
    // Computed from the value and position at the press, not from the previous step, so rounding
    // doesn't add up over a long drag.
    const auto v = dragParamValue (*param, dragStartValue, e.position.x - dragStartX, (float) getWidth(), e.mods.isShiftDown());
    if (v == current)
        return;
    moved = true;
    report (v, false);
}

void LabParamControl::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;
    // Cleared before the callback, so that a setValue made by the owner in reply is accepted
    // again.
    dragging = false;
    // A click without a change sends nothing. A drag from 0.2 to 0.3 sends 0.3 with final false,
    // then 0.3 once more with final true here, even if no step happened in between.
    if (moved && onChange)
        onChange (current, true);
}

void LabParamControl::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (param->kind != ParamKind::continuous || ! e.mods.isLeftButtonDown())
        return;
    // Ends any gesture still open, so a later mouseUp can't send a second final value.
    dragging = false;
    report (param->defaultValue, true);
}

void LabParamControl::openTypeIn()
{
    typeIn.reset();
    typeIn = std::make_unique<juce::TextEditor>();
    auto& box = *typeIn;
    box.setFont (visual::monoFont (13.0f, juce::Font::bold));
    // false sets the text without a change notification.
    box.setText (typedEntryStartText (*param, current), false);
    box.onReturnKey = [this] { closeTypeIn (true); };
    box.onEscapeKey = [this] { closeTypeIn (false); };
    // Clicking elsewhere discards the entry, just as Escape does; Return is the one way to apply
    // it.
    box.onFocusLost = [this] { closeTypeIn (false); };
    addAndMakeVisible (box);
    // The control's own size hasn't changed, so the new box is placed by calling this directly.
    resized();
    box.selectAll();
    box.grabKeyboardFocus();
}

void LabParamControl::closeTypeIn (bool apply)
{
    // Return may be followed by a loss of focus before the box is deleted; closing keeps that
    // second call from posting another deletion.
    if (typeIn == nullptr || closing)
        return;
    // Text that can't be parsed leaves the value alone, and the box closes all the same.
    if (apply)
        if (const auto v = parseTypedEntry (*param, typeIn->getText()))
            report (*v, true);  // even when the value stays as it was
    // The box is deleted later: this runs inside its own callback.
    closing = true;
    // The control may be deleted before the message arrives; the safe pointer is null by then.
    juce::Component::SafePointer<LabParamControl> safe (this);
    juce::MessageManager::callAsync ([safe] {
        if (safe == nullptr)
            return;
        safe->typeIn.reset();
        safe->closing = false;
        safe->repaint();
    });
}

void LabParamControl::resized()
{
    if (typeIn != nullptr)
        typeIn->setBounds (10, 26, getWidth() - 20, 20);
}

void LabParamControl::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float a = dimmed ? 0.45f : 1.0f;
    const auto accent = visual::colour (Role::orange);
    const juce::Rectangle<float> frame (0.5f, 0.5f, w - 1.0f, h - 1.0f);
    g.setColour (visual::colour (Role::surface));
    g.fillRoundedRectangle (frame, 6.0f);
    const bool lit = (isMouseOverOrDragging() || dragging) && ! dimmed;
    g.setColour (lit ? accent.withAlpha (0.6f) : visual::colour (Role::well));
    g.drawRoundedRectangle (frame, 6.0f, 1.0f);

    auto label = param->label.toUpperCase();
    if (noteText.isNotEmpty())
        label << juce::String::fromUTF8 (" \xc2\xb7 ") << noteText.toUpperCase();
    g.setFont (visual::monoFont (9.5f));
    g.setColour (visual::colour (Role::muted).withMultipliedAlpha (a));
    g.drawText (label, juce::Rectangle<float> (10.5f, 2.5f, std::max (w - 21.0f, 0.0f), 24.0f),
                juce::Justification::centredLeft, true);

    if (param->kind != ParamKind::continuous)
    {
        const auto names = choiceNames();
        // At least 1, so an empty list of names doesn't divide by zero below.
        const int n = std::max (names.size(), 1);
        // u is the step from one segment to the next and v the drawn width, 3 pixels less. At a
        // width of 216 with two choices they are 100 and 97, so the segments start at 9.5 and
        // 109.5.
        const float u = (w - 16.0f) / (float) n;
        const float v = std::max (u - 3.0f, 0.0f);
        // The value is a choice index stored as a float; one outside the list lights no segment.
        const int selected = (int) std::round (current);
        const bool dark = visual::currentTheme() == visual::Theme::dark;
        for (int i = 0; i < names.size(); ++i)
        {
            const juce::Rectangle<float> seg (8.0f + 1.5f + (float) i * u, h - 32.0f, v, 24.0f);
            if (i == selected)
                g.setColour (accent.withMultipliedAlpha (a));
            else if (dark)
                g.setColour (visual::colour (Role::button).withMultipliedAlpha (a));
            else
                g.setColour (visual::colour (Role::stone).withMultipliedAlpha (0.7f * a));
            g.fillRoundedRectangle (seg, 5.0f);
            g.setColour (i == selected ? visual::colour (Role::onAccent).withMultipliedAlpha (a)
                                       : visual::colour (Role::ink).withMultipliedAlpha (0.75f * a));
            // Long names are squeezed to as little as 60% of their width to stay on one line.
            g.drawFittedText (names[i], { (int) std::round (seg.getX()) + 3, (int) (h - 32.0f), std::max ((int) std::round (v) - 6, 0), 24 },
                              juce::Justification::centred, 1, 0.6f);
        }
        return;
    }

    g.setFont (visual::monoFont (13.5f, juce::Font::bold));
    g.setColour (visual::colour (Role::ink).withMultipliedAlpha (a));
    g.drawText (formatParamValue (*param, current), juce::Rectangle<float> (10.0f, 26.0f, w - 20.0f, 20.0f),
                juce::Justification::centredLeft, true);
    const float trackW = w - 28.0f;
    // Clamped so that a value outside the parameter's range keeps the knob on the track.
    const float pos = juce::jlimit (0.0f, 1.0f, normalisedValue (current));
    g.setColour (visual::colour (Role::well));
    g.fillRoundedRectangle (14.0f, h - 12.5f, trackW, 3.0f, 1.5f);
    g.setColour (accent.withMultipliedAlpha (a));
    g.fillRoundedRectangle (14.0f, h - 12.5f, pos * trackW, 3.0f, 1.5f);
    // The knob's centre: at a width of 228 the track is 200 long, so position 0.25 gives 64. Track
    // and knob share the vertical centre h - 11.
    const float c = 14.0f + pos * trackW;
    g.setColour (juce::Colours::white);
    g.fillEllipse (c - 6.5f, h - 17.5f, 13.0f, 13.0f);
    g.setColour (accent.withMultipliedAlpha (a));
    g.drawEllipse (c - 5.9f, h - 16.9f, 11.8f, 11.8f, 1.3f);
}
} // namespace marrowick::lab
