/*
 * Holds a gain in dB and turns drags, double-clicks and keys into new values, with the arithmetic
 * left to ControlSteps. A change is stored first and then sent through report, which repaints and
 * calls onChange. A press records the value and height that later drag steps measure from, and the
 * dragging flag tells the owner that its own refresh must wait.
 */
#include "lab/mixer/LabFader.h"

#include "lab/MeterState.h"
#include "lab/TimelineColours.h"
#include "lab/mixer/ControlSteps.h"

#include <optional>

namespace marrowick::lab
{
LabFader::LabFader()
{
    setTitle ("Gain fader");
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);
}

juce::Rectangle<float> LabFader::trackBounds() const
{
    return { ((float) getWidth() - 4.0f) / 2.0f, 10.0f, 4.0f, (float) getHeight() - 20.0f };
}

void LabFader::report (bool final)
{
    repaint();
    if (onChange)
        onChange (value, final);
}

void LabFader::mouseDown (const juce::MouseEvent& e)
{
    dragStartValue = value;
    dragStartY = e.position.y;
    dragging = true;
}

void LabFader::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;
    // Each step counts from the press, not from the last step, so rounding to 0.1 dB does not add
    // up. Screen y grows downwards, hence start minus current for a rise.
    value = faderDragValue (dragStartValue, dragStartY - e.position.y, trackBounds().getHeight(), e.mods.isShiftDown());
    report (false);
}

void LabFader::mouseUp (const juce::MouseEvent&)
{
    // Only a drag ends here: after a double-click its reset was the final report already.
    if (! dragging)
        return;
    dragging = false;
    if (value != dragStartValue)
        report (true);
}

void LabFader::mouseDoubleClick (const juce::MouseEvent&)
{
    // Cleared before the report, so that a refresh run from onChange is not held back as if a drag
    // were on.
    dragging = false;
    value = 0.0;
    report (true);
}

bool LabFader::keyPressed (const juce::KeyPress& key)
{
    std::optional<FaderKey> step;
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::pageUpKey)
        step = FaderKey::pageUp;
    else if (code == juce::KeyPress::pageDownKey)
        step = FaderKey::pageDown;
    else if (code == juce::KeyPress::homeKey)
        step = FaderKey::home;
    else if (code == juce::KeyPress::upKey)
        step = FaderKey::up;
    else if (code == juce::KeyPress::downKey)
        step = FaderKey::down;
    // Returning false for other keys lets JUCE offer them to the parent components.
    if (! step)
        return false;
    value = faderKeyValue (value, *step, key.getModifiers().isShiftDown());
    report (true);
    return true;
}

void LabFader::paint (juce::Graphics& g)
{
    const auto track = trackBounds();
    g.setColour (juce::Colour (0xFF2A2D2E));
    g.fillRoundedRectangle (track, 2.0f);

    const float p = (float) dbToFaderPosition (value);
    const float cw = std::min ((float) getWidth() - 2.0f, 34.0f);
    // Position 1 is the top: on a 200 px fader the track runs from 10 to 190, and p = 0.25 puts
    // the cap's centre at 10 + 180 - 45 = 145.
    const float centreY = track.getY() + track.getHeight() - p * track.getHeight();
    const juce::Rectangle<float> cap (track.getX() + 2.0f - cw / 2.0f, centreY - 11.0f, cw, 22.0f);
    g.setColour (juce::Colour (0xFF0B0C0D).withAlpha (0.5f));
    g.fillRoundedRectangle (cap.translated (0.0f, 2.0f), 3.0f);
    const bool lit = isMouseOverOrDragging() || dragging || hasKeyboardFocus (false);
    g.setColour (juce::Colour (lit ? 0xFFFFFFFF : 0xFFECEAE5));
    g.fillRoundedRectangle (cap, 3.0f);
    g.setColour (timeline::accentColour());
    g.fillRect (cap.getX() + 3.0f, cap.getY() + 10.0f, cw - 6.0f, 2.0f);
    if (hasKeyboardFocus (false))
    {
        g.setColour (timeline::accentColour().withAlpha (0.6f));
        g.drawRoundedRectangle ({ cap.getX() - 2.0f, cap.getY() - 2.0f, cw + 4.0f, 26.0f }, 4.0f, 1.0f);
    }
}
} // namespace marrowick::lab
