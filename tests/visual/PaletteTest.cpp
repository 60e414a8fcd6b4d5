/*
 * Pins the colours of the light and dark palettes and the functions that carry them further: alpha
 * scaling, the current theme, the JUCE colour ids and the remapping of colours already set on
 * components. The expected values are written out here a second time, so an edit to a palette has
 * to be repeated in the table. The current theme is shared by the whole process, so tests that
 * need the dark one install it through a scoped object that puts light back even when a check
 * fails.
 */
#include "VisualTestSupport.h"

#include "visual/Palette.h"
#include "visual/PaletteColourIds.h"

#include <gtest/gtest.h>

using namespace marrowick::visual;

namespace
{
struct RoleCase
{
    Role role;
    juce::uint32 light, dark;
};

// Every role in both themes, as the palette table gives them.
const RoleCase roleCases[] {
    { Role::paper, 0xFFF5F3EF, 0xFF101214 },          { Role::ink, 0xFF151514, 0xFFF0EEE9 },
    { Role::muted, 0xFF706D68, 0xFF909795 },          { Role::hair, 0xFFD6D2CB, 0xFF333639 },
    { Role::orange, 0xFFF75624, 0xFFFF5925 },         { Role::yellow, 0xFFFFD325, 0xFFFFD325 },
    { Role::sky, 0xFFA7E1E4, 0xFFA7E1E4 },            { Role::stone, 0xFFE3E1DD, 0xFFB9BBB9 },
    { Role::surface, 0xFFFCFBF8, 0xFF181B1D },        { Role::panel, 0xFFF8F7F3, 0xFF1C1F21 },
    { Role::well, 0xFFDCD8D2, 0xFF333639 },           { Role::card, 0xFFFBFAF7, 0xFF1A1D1F },
    { Role::raised, 0xFFFFFFFF, 0xFF1D2023 },         { Role::popup, 0xFFF5F3EF, 0xFF1C1F21 },
    { Role::button, 0xA6E3E1DD, 0xFF262A2C },         { Role::switchTrack, 0xFFE3E1DD, 0xFF3A3E40 },
    { Role::switchKnob, 0xFFF5F3EF, 0xFFE9E7E2 },     { Role::selectionTint, 0xFFFCE4DB, 0xFF3A2219 },
    { Role::accentWash, 0xFFFFF4EF, 0xFF2B1D18 },     { Role::rule, 0xFFBCB7B0, 0xFF3A3D3F },
    { Role::subtleInk, 0xFF68635F, 0xFFB7BAB8 },      { Role::rowTint, 0xFFE6E2DD, 0xFF26292B },
    { Role::alert, 0xFFA33B25, 0xFFFF7A5C },          { Role::backdropCentre, 0xFFFBFAF7, 0xFF101214 },
    { Role::backdropEdge, 0xFFF0EEEA, 0xFF101214 },   { Role::onAccent, 0xFF151514, 0xFF151514 },
    { Role::wordmark, 0xFF151514, 0xFFF6F7F8 },
};
} // namespace

TEST (Palette, EveryRoleHoldsItsValueInBothThemes)
{
    // Ties the table's length to the number of roles: a role added without a row here stops the
    // build.
    static_assert (std::size (roleCases) == roleCount);
    const auto light = lightPalette();
    const auto dark = darkPalette();
    for (const auto& c : roleCases)
    {
        // Adds the role's number to a failure message, which would otherwise show only two colour
        // values.
        SCOPED_TRACE (static_cast<int> (c.role));
        EXPECT_EQ (light[c.role].getARGB(), c.light);
        EXPECT_EQ (dark[c.role].getARGB(), c.dark);
    }
}

TEST (Palette, AlphaFractionRoundsToEvenAndClamps)
{
    // The alpha is the fraction times 255, rounded and held within 0 to 255. 0.65 gives 165.75 and
    // so 166, which is 0xA6. The two ties show the rounding rule: 1.5 goes up to 2 and 2.5 goes
    // down to 2, where rounding halves up would give 3.
    const struct
    {
        double fraction;
        int alpha;
    } cases[] { { 0.65, 0xA6 }, { 0.5, 128 }, { 0.0, 0 }, { -0.2, 0 }, { 1.0, 255 }, { 3.0, 255 },
                { 0.14, 36 }, { 0.22, 56 }, { 0.6, 153 }, { 1.5 / 255.0, 2 }, { 2.5 / 255.0, 2 }, { 0.13, 33 } };
    for (const auto& c : cases)
        EXPECT_EQ (withAlphaFraction (juce::Colour (0xFF123456), c.fraction).getAlpha(), c.alpha) << c.fraction;
    // With the alpha set back to 255 the starting colour must return, so red, green and blue were
    // left alone.
    EXPECT_EQ (withAlphaFraction (juce::Colour (0xFF123456), 0.5).withAlpha ((juce::uint8) 255).getARGB(), 0xFF123456u);
}

TEST (Palette, InstallThemeSwitchesTheProcessPalette)
{
    qvtest::ScopedTheme theme (Theme::dark);
    EXPECT_EQ (currentTheme(), Theme::dark);
    EXPECT_TRUE (currentPalette() == darkPalette());
    EXPECT_EQ (colour (Role::paper).getARGB(), 0xFF101214u);
    installTheme (Theme::light);
    EXPECT_TRUE (currentPalette() == lightPalette());
}

TEST (PaletteColourIds, LookAndFeelTakesTheTableFromTheCurrentPalette)
{
    // The theme has to be in place before the colour ids are applied, since the function is given
    // no palette and takes the current one.
    qvtest::ScopedTheme theme (Theme::dark);
    juce::LookAndFeel_V4 lookAndFeel;
    applyPaletteToColourIds (lookAndFeel);
    const auto& p = darkPalette();
    const struct
    {
        int id;
        juce::uint32 argb;
    } cases[] {
        { juce::PopupMenu::backgroundColourId, p[Role::popup].getARGB() },
        { juce::PopupMenu::highlightedBackgroundColourId, withAlphaFraction (p[Role::orange], 0.14).getARGB() },
        { juce::ComboBox::backgroundColourId, p[Role::surface].getARGB() },
        { juce::TextEditor::highlightColourId, withAlphaFraction (p[Role::orange], 0.22).getARGB() },
        { juce::CaretComponent::caretColourId, p[Role::ink].getARGB() },
        { juce::ScrollBar::thumbColourId, withAlphaFraction (p[Role::muted], 0.6).getARGB() },
        { juce::TooltipWindow::outlineColourId, p[Role::hair].getARGB() },
        { juce::Slider::textBoxOutlineColourId, p[Role::hair].getARGB() },
        { juce::AlertWindow::backgroundColourId, p[Role::popup].getARGB() },
        { juce::AlertWindow::textColourId, p[Role::ink].getARGB() },
    };
    for (const auto& c : cases)
        EXPECT_EQ (lookAndFeel.findColour (c.id).getARGB(), c.argb) << std::hex << c.id;
    // The cases above are a sample of ten; the size check notices an id added to or dropped from
    // the full table.
    EXPECT_EQ (paletteColourIds (p).size(), 24u);
}

TEST (PaletteRemap, ColoursFollowTheirRoleOrStayWhenTheyMatchNone)
{
    const auto light = lightPalette();
    const auto dark = darkPalette();
    // A colour is matched by red, green and blue, and its alpha is carried over to the result.
    // Light paper and light popup are both F5F3EF but differ in dark, so the expected value shows
    // that paper wins. Light button is A6E3E1DD and shares its E3E1DD with stone, so it becomes
    // dark stone at alpha 0.65, not dark button. Orange stays as it is although the dark palette
    // holds a slightly different orange.
    const struct
    {
        const char* what;
        juce::Colour from, expected;
    } cases[] {
        { "muted", light[Role::muted], dark[Role::muted] },
        { "paper before popup", light[Role::paper], dark[Role::paper] },
        { "ink at half alpha", withAlphaFraction (light[Role::ink], 0.5), withAlphaFraction (dark[Role::ink], 0.5) },
        { "alert", light[Role::alert], dark[Role::alert] },
        { "fixed status colour", juce::Colour (0xFF2E7D32), juce::Colour (0xFF2E7D32) },
        { "orange is no remapped role", light[Role::orange], light[Role::orange] },
        { "button alpha ignored: stone", light[Role::button], withAlphaFraction (dark[Role::stone], 0.65) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (remapColour (c.from, light, dark).getARGB(), c.expected.getARGB()) << c.what;
}

TEST (PaletteRemap, WalksTheTreeAndRecoloursEditorText)
{
    // Declared first so that JUCE is running before the components are made and is shut down only
    // after they are gone.
    juce::ScopedJuceInitialiser_GUI gui;
    const auto light = lightPalette();
    const auto dark = darkPalette();
    juce::Component root;
    juce::Label label;
    juce::TextEditor editor;
    juce::Label untouched;
    root.addAndMakeVisible (label);
    root.addAndMakeVisible (editor);
    label.addAndMakeVisible (untouched); // a grandchild
    label.setColour (juce::Label::textColourId, light[Role::muted]);
    untouched.setColour (juce::Label::textColourId, juce::Colour (0xFF2E7D32));
    untouched.setColour (juce::Label::backgroundWhenEditingColourId, light[Role::surface]);
    editor.setColour (juce::TextEditor::backgroundColourId, light[Role::paper]);
    editor.setColour (juce::TextEditor::textColourId, light[Role::ink]);
    editor.setText ("typed");

    {
        // The inner block ends the dark theme before the components are destroyed.
        qvtest::ScopedTheme theme (Theme::dark);
        remapComponentColours (root, light, dark);
        EXPECT_EQ (label.findColour (juce::Label::textColourId), dark[Role::muted]);
        EXPECT_EQ (untouched.findColour (juce::Label::textColourId).getARGB(), 0xFF2E7D32u);
        EXPECT_EQ (untouched.findColour (juce::Label::backgroundWhenEditingColourId), dark[Role::surface]);
        EXPECT_EQ (editor.findColour (juce::TextEditor::backgroundColourId), dark[Role::paper]);
        EXPECT_EQ (editor.findColour (juce::TextEditor::textColourId), dark[Role::ink]);
        // A colour that was never set on the label must not turn into an override, or the label
        // would stop following its look and feel for it.
        EXPECT_FALSE (label.isColourSpecified (juce::Label::backgroundWhenEditingColourId));
    }
}
