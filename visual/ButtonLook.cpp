/*
 * Turns a button's name, state and palette into its kind, plate and colours, without drawing
 * anything or keeping state. isAccentFilled is the shared decision: both the plate and the text
 * colour ask it, so that accent fill and on-accent text change together. The round toggle has its
 * own pair of colour functions.
 */
#include "visual/ButtonLook.h"

namespace marrowick::visual
{
ButtonKind buttonKindOf (const juce::String& name)
{
    // Prefixes are matched for families of names and whole names for the rest. An unlisted name
    // such as "dialog" ends up as ordinary.
    if (name.startsWith ("round:"))
        return ButtonKind::round;
    if (name.startsWith ("icon:"))
        return ButtonKind::icon;
    if (name.startsWith ("dark:"))
        return ButtonKind::dark;
    if (name.startsWith ("transport"))
        return ButtonKind::transport;
    if (name == "engine")
        return ButtonKind::engine;
    if (name == "text")
        return ButtonKind::text;
    if (name == "tool")
        return ButtonKind::tool;
    if (name == "primary")
        return ButtonKind::primary;
    if (name == "nav")
        return ButtonKind::nav;
    if (name == "mode")
        return ButtonKind::mode;
    if (name == "facet")
        return ButtonKind::facet;
    return ButtonKind::ordinary;
}

// "dark:loop" gives "loop"; a name without a colon gives an empty string.
juce::String iconNameOf (const juce::String& name) { return name.fromFirstOccurrenceOf (":", false, false); }

bool isAccentFilled (const juce::String& name, bool toggled)
{
    // Must precede the "icon:" test below, which would otherwise deny these two their accent when
    // toggled.
    if (name == "icon:grid" || name == "icon:list")
        return toggled;
    if (name.startsWith ("round:") || name.startsWith ("icon:") || name == "engine" || name == "text" || name == "tool")
        return false;
    // Primary and transport buttons are filled in either state. Other names reaching this point,
    // such as "mode", fill only when toggled; a toggled facet keeps the plain button plate.
    return name == "primary" || name.startsWith ("transport")
           || (toggled && name != "facet" && ! name.startsWith ("dark:"));
}

ButtonPlate buttonPlate (const juce::String& name, ButtonState state, const Palette& palette, Theme theme)
{
    const bool accent = isAccentFilled (name, state.toggled);
    const bool hiddenFacet = name == "facet" && ! state.toggled;
    ButtonPlate plate;
    if (accent)
        plate.fill = palette[Role::orange];
    else if (name.startsWith ("dark"))
        plate.fill = juce::Colour (0xFF17191A);
    else if (hiddenFacet)
        plate.fill = withAlphaFraction (palette[Role::paper], 0.0);
    else
        plate.fill = palette[Role::button];

    // Multiplied, so that an invisible plate stays invisible when disabled.
    if (! state.enabled)
        plate.fill = plate.fill.withMultipliedAlpha (0.5f);
    // Pressed outranks hovered. Only an accent plate in the dark theme brightens; a plain plate
    // darkens in both themes.
    if (state.over || state.down)
    {
        if (theme == Theme::dark && accent)
            plate.fill = plate.fill.brighter (state.down ? 0.2f : 0.1f);
        else
            plate.fill = plate.fill.darker (state.down ? 0.08f : 0.025f);
    }

    plate.ellipse = name == "transport-circle";
    plate.corner = name == "primary" ? 12.0f : 8.0f;
    // Outlines that should not show get zero alpha, so a plate always carries a colour.
    if (name.startsWith ("dark"))
        plate.outline = state.toggled ? palette[Role::orange] : juce::Colour (0xFF656969);
    else if (name == "nav" || name.startsWith ("transport") || hiddenFacet)
        plate.outline = withAlphaFraction (palette[Role::hair], 0.0);
    else
        plate.outline = withAlphaFraction (palette[Role::hair], 0.8);
    return plate;
}

juce::Colour buttonTextColour (const juce::String& name, ButtonState state, const Palette& palette)
{
    juce::Colour base;
    if (isAccentFilled (name, state.toggled))
        base = palette[Role::onAccent];
    else if (name.startsWith ("dark"))
        base = juce::Colour (0xFFDDDDDA);
    else
        base = palette[Role::ink];
    // A toggled tool has no accent plate, so its text carries the accent. When disabled it keeps
    // the ink colour, faded to 0.35.
    if (name == "tool" && state.toggled && state.enabled)
        base = palette[Role::orange];
    return withAlphaFraction (base, state.enabled ? 1.0 : 0.35);
}

juce::Colour roundToggleFill (const juce::String& name, ButtonState state, const Palette& palette)
{
    // Toggled is tested first, so hovering changes only an untoggled button.
    if (state.toggled)
        return name == "round:solo" ? palette[Role::yellow] : juce::Colour (0xFFE9E7E2);
    return state.over ? juce::Colour (0xFF484C4D) : juce::Colour (0xFF3A3D3E);
}

juce::Colour roundToggleText (ButtonState state, const Palette& palette)
{
    return state.toggled ? palette[Role::onAccent] : juce::Colour (0xFFC9CBCA);
}
} // namespace marrowick::visual
