/*
 * Paints a button as two pieces of text, the plus sign centred in the left 24 pixels and the label
 * from 40 on, with hover changing only the text colour.
 */
#include "lab/LabAddButton.h"

#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick::lab
{
namespace
{
// It sits on the timeline's dark hint strip in both themes: light text, brighter under the mouse.
const juce::Colour hoverText { 0xFFF6F5F1 };
const juce::Colour restText { 0xFFC9CBCA };
} // namespace

LabAddButton::LabAddButton() : juce::Button ("Add Sound")
{
    setTooltip ("Add WAV sounds (each gets its own track at the playhead)");
    // Neither Tab nor a click moves the keyboard focus here, so it stays where the user was
    // working.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

void LabAddButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto bounds = getLocalBounds();
    g.setColour (highlighted ? hoverText : restText);
    g.setFont (visual::uiFont (14.0f));
    g.drawText ("+", bounds.withWidth (24), juce::Justification::centred, false);
    g.setFont (visual::monoFont (11.0f));
    g.drawText ("ADD SOUND", bounds.withTrimmedLeft (40), juce::Justification::centredLeft, false);
    // Inset by a pixel so that the button's bounds do not cut the outline.
    if (hasKeyboardFocus (false))
    {
        g.setColour (visual::colour (visual::Role::orange));
        g.drawRoundedRectangle (bounds.toFloat().reduced (1.0f), 5.0f, 1.0f);
    }
}
} // namespace marrowick::lab
