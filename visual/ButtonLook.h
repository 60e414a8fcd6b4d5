#pragma once

#include "visual/Palette.h"

#include <juce_graphics/juce_graphics.h>

namespace marrowick::visual
{
// How a button is drawn follows from its component name alone.
enum class ButtonKind
{
    round, icon, dark, transport, engine, text, tool, primary, nav, mode, facet, ordinary
};

ButtonKind buttonKindOf (const juce::String& name);

// The icon of an "icon:" or "dark:" button: what follows the first ":".
juce::String iconNameOf (const juce::String& name);

bool isAccentFilled (const juce::String& name, bool toggled);

// What a button shows at one moment.
struct ButtonState
{
    bool toggled = false;
    bool enabled = true;
    bool over = false;
    bool down = false;
};

// The plate behind a button of the filled kinds (all but round, icon, engine, text and tool).
struct ButtonPlate
{
    juce::Colour fill;
    juce::Colour outline;
    float corner = 8.0f;
    bool ellipse = false;
};

ButtonPlate buttonPlate (const juce::String& name, ButtonState state, const Palette& palette, Theme theme);

// The text and icon colour of every kind but the round toggle.
juce::Colour buttonTextColour (const juce::String& name, ButtonState state, const Palette& palette);

// The round toggle's fill and text colours.
juce::Colour roundToggleFill (const juce::String& name, ButtonState state, const Palette& palette);
juce::Colour roundToggleText (ButtonState state, const Palette& palette);
} // namespace marrowick::visual
