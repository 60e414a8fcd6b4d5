#include "visual/ButtonLook.h"

#include <gtest/gtest.h>

using namespace marrowick::visual;

TEST (ButtonLook, KindFollowsTheComponentName)
{
    const struct
    {
        const char* name;
        ButtonKind kind;
    } cases[] {
        { "round:solo", ButtonKind::round },   { "round:", ButtonKind::round },     { "icon:grid", ButtonKind::icon },
        { "icon:", ButtonKind::icon },         { "dark:loop", ButtonKind::dark },   { "transport-circle", ButtonKind::transport },
        { "transport", ButtonKind::transport }, { "engine", ButtonKind::engine },   { "text", ButtonKind::text },
        { "tool", ButtonKind::tool },          { "primary", ButtonKind::primary },  { "nav", ButtonKind::nav },
        { "mode", ButtonKind::mode },          { "facet", ButtonKind::facet },      { "tools", ButtonKind::ordinary },
        { "Primary", ButtonKind::ordinary },   { "darkness", ButtonKind::ordinary }, { "", ButtonKind::ordinary },
        { "dialog", ButtonKind::ordinary },
    };
    for (const auto& c : cases)
        EXPECT_EQ (buttonKindOf (c.name), c.kind) << c.name;
    EXPECT_EQ (iconNameOf ("icon:keep"), "keep");
    EXPECT_EQ (iconNameOf ("dark:a:b"), "a:b");
}

TEST (ButtonLook, AccentFill)
{
    const struct
    {
        const char* name;
        bool toggled, accent;
    } cases[] {
        { "primary", false, true },     { "transport-circle", false, true }, { "icon:grid", true, true },
        { "icon:grid", false, false },  { "icon:list", true, true },         { "icon:keep", true, false },
        { "round:solo", true, false },  { "engine", true, false },           { "text", true, false },
        { "tool", true, false },        { "facet", true, false },            { "dark:loop", true, false },
        { "mode", true, true },         { "mode", false, false },            { "dialog", true, true },
        { "darkish", true, true },      { "nav", false, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isAccentFilled (c.name, c.toggled), c.accent) << c.name << " toggled " << c.toggled;
}

TEST (ButtonLook, PlateColoursOutlinesAndShapes)
{
    const auto light = lightPalette();
    const auto dark = darkPalette();
    const ButtonState idle;
    ButtonState on;
    on.toggled = true;

    EXPECT_EQ (buttonPlate ("primary", idle, light, Theme::light).fill, light[Role::orange]);
    EXPECT_EQ (buttonPlate ("primary", idle, light, Theme::light).corner, 12.0f);
    EXPECT_TRUE (buttonPlate ("transport-circle", idle, light, Theme::light).ellipse);
    EXPECT_EQ (buttonPlate ("transport-circle", idle, light, Theme::light).outline.getAlpha(), 0);
    EXPECT_EQ (buttonPlate ("facet", on, light, Theme::light).fill, light[Role::button]);
    EXPECT_EQ (buttonPlate ("facet", idle, light, Theme::light).fill.getAlpha(), 0);
    EXPECT_EQ (buttonPlate ("facet", idle, light, Theme::light).outline.getAlpha(), 0);
    EXPECT_EQ (buttonPlate ("dark:loop", idle, dark, Theme::dark).fill.getARGB(), 0xFF17191Au);
    EXPECT_EQ (buttonPlate ("dark:loop", idle, dark, Theme::dark).outline.getARGB(), 0xFF656969u);
    EXPECT_EQ (buttonPlate ("dark:loop", on, dark, Theme::dark).outline, dark[Role::orange]);
    EXPECT_EQ (buttonPlate ("dialog", idle, light, Theme::light).outline, withAlphaFraction (light[Role::hair], 0.8));
    EXPECT_EQ (buttonPlate ("nav", idle, light, Theme::light).outline.getAlpha(), 0);

    ButtonState disabled;
    disabled.enabled = false;
    EXPECT_EQ (buttonPlate ("primary", disabled, light, Theme::light).fill.getAlpha(), 128);
    EXPECT_EQ (buttonPlate ("facet", ButtonState { false, false, false, false }, light, Theme::light).fill.getAlpha(), 0)
        << "an invisible plate stays invisible when disabled";
    EXPECT_EQ (buttonTextColour ("dialog", disabled, light).getAlpha(), withAlphaFraction (juce::Colours::black, 0.35).getAlpha());
}

TEST (ButtonLook, HoverBrightensAccentInDarkAndDarkensOtherwise)
{
    const struct
    {
        Theme theme;
        const char* name;
        bool down;
        int direction; // +1 brighter, -1 darker
    } cases[] {
        { Theme::dark, "primary", false, +1 }, { Theme::dark, "primary", true, +1 },
        { Theme::light, "primary", false, -1 }, { Theme::light, "primary", true, -1 },
        { Theme::dark, "dialog", false, -1 },  { Theme::light, "dialog", false, -1 },
    };
    for (const auto& c : cases)
    {
        const auto palette = paletteFor (c.theme);
        const auto idle = buttonPlate (c.name, {}, palette, c.theme).fill;
        const auto hot = buttonPlate (c.name, { false, true, ! c.down, c.down }, palette, c.theme).fill;
        const auto delta = hot.getPerceivedBrightness() - idle.getPerceivedBrightness();
        EXPECT_EQ (delta > 0 ? 1 : -1, c.direction) << c.name << " theme " << static_cast<int> (c.theme);
    }
    const auto palette = darkPalette();
    const auto over = buttonPlate ("primary", { false, true, true, false }, palette, Theme::dark).fill;
    const auto down = buttonPlate ("primary", { false, true, false, true }, palette, Theme::dark).fill;
    EXPECT_GT (down.getPerceivedBrightness(), over.getPerceivedBrightness()) << "pressed brightens more";
}

TEST (ButtonLook, TextColours)
{
    const auto light = lightPalette();
    ButtonState on;
    on.toggled = true;
    EXPECT_EQ (buttonTextColour ("primary", {}, light), light[Role::onAccent]);
    EXPECT_EQ (buttonTextColour ("dark:loop", {}, light).getARGB(), 0xFFDDDDDAu);
    EXPECT_EQ (buttonTextColour ("tool", on, light), light[Role::orange]);
    EXPECT_EQ (buttonTextColour ("tool", {}, light), light[Role::ink]);
    EXPECT_EQ (roundToggleFill ("round:solo", on, light), light[Role::yellow]);
    EXPECT_EQ (roundToggleFill ("round:mute", on, light).getARGB(), 0xFFE9E7E2u);
    EXPECT_EQ (roundToggleFill ("round:mute", { false, true, true, false }, light).getARGB(), 0xFF484C4Du);
    EXPECT_EQ (roundToggleFill ("round:mute", {}, light).getARGB(), 0xFF3A3D3Eu);
}
