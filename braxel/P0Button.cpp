/*
 * Paints a rounded text button from palette colours in a fixed order: fill, outline, label, then
 * the focus ring on top.
 */
#include "braxel/P0Button.h"

#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick
{
namespace
{
using visual::colour;
using visual::Role;

// Darker by a: each channel v becomes v / (1 + a).
juce::Colour darker (juce::Colour c, float a)
{
    // With a = 0.1 a channel of 200 becomes 182, with 0.04 it becomes 192. An a of 0 or more keeps
    // the result within 255.
    auto channel = [a] (juce::uint8 v) { return static_cast<juce::uint8> (juce::roundToInt (static_cast<float> (v) / (1.0f + a))); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}
} // namespace

P0Button::P0Button (const juce::String& text, bool isPrimary) : juce::TextButton (text), primary (isPrimary)
{
    setTitle (text);
    setWantsKeyboardFocus (true);
}

void P0Button::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // The half-pixel inset keeps the 1 px outline inside the component.
    const auto bounds = getLocalBounds().toFloat().reduced (0.5f);
    auto base = colour (primary ? Role::orange : Role::button);
    // Tested before the highlight because a pressed button is normally under the mouse as well.
    if (down)
        base = darker (base, 0.1f);
    else if (highlighted)
        base = darker (base, 0.04f);

    const bool enabled = isEnabled();
    g.setColour (base.withAlpha (enabled ? 1.0f : 0.45f));
    g.fillRoundedRectangle (bounds, 8.0f);
    g.setColour (colour (Role::hair));
    g.drawRoundedRectangle (bounds, 8.0f, 1.0f);

    g.setColour (colour (primary ? Role::onAccent : Role::ink).withMultipliedAlpha (enabled ? 1.0f : 0.5f));
    g.setFont (visual::uiFont (12.0f, juce::Font::bold));
    g.drawFittedText (getButtonText(), getLocalBounds().reduced (6, 0), juce::Justification::centred, 1, 0.85f);

    if (hasKeyboardFocus (true))
    {
        // A primary button is filled with orange, so its ring takes the text colour to stand out.
        g.setColour (colour (primary ? Role::onAccent : Role::orange));
        g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (2.0f), 7.0f, 1.5f);
    }
}
} // namespace marrowick
