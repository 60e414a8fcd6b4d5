/*
 * Draws a close cross over a rounded background that shows only while the button is hovered or
 * pressed. The form chosen at construction decides between fixed colours and the theme's, which
 * are looked up at each paint.
 */
#include "lab/LabCloseButton.h"

#include "visual/Palette.h"

namespace marrowick::lab
{
namespace
{
const juce::Colour darkHover { 0xFF2A2D2E };
const juce::Colour darkCross { 0xFFF1F0EC };  // the LAB's fixed text colour
} // namespace

LabCloseButton::LabCloseButton (bool darkForm) : juce::Button ("Close"), dark (darkForm)
{
    // A click leaves the keyboard focus where it was, for instance in a text field.
    setMouseClickGrabsKeyboardFocus (false);
}

void LabCloseButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    if (highlighted || down)
    {
        g.setColour (dark ? darkHover : visual::colour (visual::Role::button));
        g.fillRoundedRectangle (bounds.reduced (2.0f), 6.0f);
    }
    // The cross stays 12 by 12 whatever the button's size.
    const auto cross = juce::Rectangle<float> (12.0f, 12.0f).withCentre (bounds.getCentre());
    g.setColour (dark ? darkCross : visual::colour (visual::Role::ink));
    g.drawLine ({ cross.getTopLeft(), cross.getBottomRight() }, 1.8f);
    g.drawLine ({ cross.getTopRight(), cross.getBottomLeft() }, 1.8f);
}
} // namespace marrowick::lab
