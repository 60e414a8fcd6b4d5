/*
 * Turns mouse and key gestures into a pan value and draws it as a pointer on a dial. A drag is
 * worked out from the value and position stored at the press, and the changes go out through
 * report(), which repaints before calling the owner.
 */
#include "lab/mixer/LabPanKnob.h"

#include "lab/TimelineColours.h"
#include "lab/mixer/ControlSteps.h"

#include <cmath>

namespace marrowick::lab
{
LabPanKnob::LabPanKnob()
{
    setTitle ("Pan");
    setWantsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);
}

void LabPanKnob::report (bool final)
{
    repaint();
    if (onChange)
        onChange (value, final);
}

void LabPanKnob::mouseDown (const juce::MouseEvent& e)
{
    // The right button never sets dragging, so the drag and release that follow it are ignored.
    if (e.mods.isRightButtonDown())
    {
        if (onTypeIn)
            onTypeIn();
        return;
    }
    dragStartValue = value;
    dragStartPosition = e.position;
    dragging = true;
}

void LabPanKnob::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;
    const auto moved = e.position - dragStartPosition;
    // Uses the whole distance since the press, not the last step, so rounding cannot build up over
    // a drag.
    value = panDragValue (dragStartValue, moved.x, moved.y, e.mods.isShiftDown());
    report (false);
}

void LabPanKnob::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;
    dragging = false;
    // A plain click, or a drag that ends on its starting value, sends no final report.
    if (value != dragStartValue)
        report (true);
}

void LabPanKnob::mouseDoubleClick (const juce::MouseEvent&)
{
    // Ends the drag first so that no later event of this gesture can overwrite the centre.
    dragging = false;
    value = 0.0;
    report (true);
}

bool LabPanKnob::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    // Returning false lets other keys go on to the parent component.
    if (code != juce::KeyPress::leftKey && code != juce::KeyPress::rightKey)
        return false;
    value = panKeyValue (value, code == juce::KeyPress::leftKey ? -1 : 1);
    report (true);
    return true;
}

void LabPanKnob::paint (juce::Graphics& g)
{
    const auto box = juce::Rectangle<float> (2.0f, 2.0f, (float) getWidth() - 4.0f, (float) getHeight() - 4.0f);
    const float s = std::max (std::min (box.getWidth(), box.getHeight()), 0.0f);
    const auto square = box.withSizeKeepingCentre (s, s);
    g.setColour (juce::Colour (0xFF121415));
    g.fillEllipse (square);
    const bool lit = isMouseOverOrDragging() || dragging || hasKeyboardFocus (false);
    g.setColour (juce::Colour (lit ? 0xFF6C7171 : 0xFF4A4E4F));
    g.drawEllipse (square.reduced (0.5f), 1.4f);

    // Full pan turns the pointer 135 degrees from the top: 1 clockwise, -1 anticlockwise, 0
    // straight up.
    const float a = (float) value * juce::MathConstants<float>::pi * 0.75f;
    const float r = s / 2.0f - 3.0f;
    const auto c = square.getCentre();
    g.setColour (timeline::accentColour());
    g.drawLine (c.x + std::sin (a) * r / 4.0f, c.y - std::cos (a) * r / 4.0f, c.x + std::sin (a) * r, c.y - std::cos (a) * r, 2.0f);
}
} // namespace marrowick::lab
