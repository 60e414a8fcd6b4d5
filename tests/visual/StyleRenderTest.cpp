/*
 * Draws buttons, icons and pop-up menu items through the program's style into memory images, then
 * judges them by single pixels and by counts of pixels near a palette colour. Expected colours are
 * read from the current palette, so they follow the installed theme; tests that install none rely
 * on light, which the scoped theme leaves behind. Text and icons are checked by minimum counts,
 * because anti-aliased edges make exact pixels unreliable. Sample points and boxes depend on the
 * sizes the buttons and images are given here.
 */
#include "VisualTestSupport.h"

#include "visual/Fonts.h"
#include "visual/Icons.h"
#include "visual/Style.h"

#include <gtest/gtest.h>

using namespace marrowick::visual;

namespace
{
// A button wired to its own style. Its name selects the look under test, such as primary, tool or
// facet, while its text is only the label.
struct StyledButton
{
    explicit StyledButton (const juce::String& name, const juce::String& text, int width = 140, int height = 36)
        : button (text)
    {
        button.setName (name);
        button.setLookAndFeel (&style);
        button.setSize (width, height);
    }
    // Detaches the style while both objects still exist, since JUCE does not allow a look and feel
    // to be destroyed while a component uses it.
    ~StyledButton() { button.setLookAndFeel (nullptr); }

    // The plate alone, as the style draws it in a given mouse state.
    juce::Image plate (bool over, bool down)
    {
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        style.drawButtonBackground (g, button, {}, over, down);
        return image;
    }

    // The order matters: JUCE starts first, and on destruction the button goes before the style
    // and JUCE ends last.
    juce::ScopedJuceInitialiser_GUI gui;
    Style style;
    juce::TextButton button;
};
} // namespace

TEST (StyleRender, PrimaryIsAccentFilledWithTextInOnAccent)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        StyledButton b ("primary", "GENERATE");
        const auto image = qvtest::renderComponent (b.button);
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (14, 18), colour (Role::orange)));
        EXPECT_GT (qvtest::countPixels (image, { 10, 4, 100, 28 }, colour (Role::onAccent), 40), 20) << "text drawn";
        // The arrow icon sits in the right 30 pixels.
        EXPECT_GT (qvtest::countPixels (image, { 108, 10, 18, 16 }, colour (Role::onAccent), 60), 4);
    }
}

TEST (StyleRender, HoverBrightensInDarkAndDarkensInLight)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        StyledButton b ("primary", "GO");
        const auto idle = b.plate (false, false).getPixelAt (20, 18);
        const auto over = b.plate (true, false).getPixelAt (20, 18);
        if (theme == Theme::dark)
            EXPECT_GT (over.getPerceivedBrightness(), idle.getPerceivedBrightness());
        else
            EXPECT_LT (over.getPerceivedBrightness(), idle.getPerceivedBrightness());
        // Beyond the direction, this fixes the amount: 0.1 brighter in dark, but only 0.025 darker
        // in light.
        EXPECT_EQ (over.getARGB(), (theme == Theme::dark ? colour (Role::orange).brighter (0.1f) : colour (Role::orange).darker (0.025f)).getARGB());
    }
}

TEST (StyleRender, DisabledPlateAndTextAreTranslucent)
{
    StyledButton b ("primary", "GO");
    b.button.setEnabled (false);
    const auto image = qvtest::renderComponent (b.button);
    // The image is transparent beneath the button, so a plate at half opacity keeps an alpha near
    // 128 instead of blending to an opaque colour.
    EXPECT_NEAR (image.getPixelAt (14, 18).getAlpha(), 128, 2);
    StyledButton plain ("dialog", "IIIIIIIIII");
    plain.button.setEnabled (false);
    const auto text = qvtest::renderComponent (plain.button);
    // Inside the plate the text is ink at alpha 0.35 over the button colour: never full ink.
    EXPECT_EQ (qvtest::countPixels (text, text.getBounds(), colour (Role::ink), 10), 0);
}

TEST (StyleRender, ToolButtonEndingInBlankVShowsAChevronForTheV)
{
    StyledButton b ("tool", "Sort v", 120, 30);
    const auto image = qvtest::renderComponent (b.button);
    // Repeats the style's own layout, so the font must be the one the style uses for tool buttons.
    // The text and 14 pixels for the chevron are centred together on x = 60, half the width. If
    // Sort were 28 wide, the text would start at 60 - 21 = 39 and the chevron's centre would be at
    // 39 + 28 + 9 = 76.
    const auto font = uiFont (12.0f, juce::Font::bold);
    const auto width = font.getStringWidthFloat ("Sort");
    const auto start = 60.0f - (width + 14.0f) / 2.0f;
    const auto chevronX = juce::roundToInt (start + width + 9.0f);
    const auto ink = colour (Role::ink);
    EXPECT_GT (qvtest::countPixels (image, { chevronX - 4, 12, 9, 7 }, ink, 90), 3) << "the chevron";
    EXPECT_GT (qvtest::countPixels (image, { juce::roundToInt (start), 6, juce::roundToInt (width), 18 }, ink, 90), 15) << "the text";
    // Nothing is drawn between the text and the chevron or after it: the " v" is not drawn as text.
    EXPECT_EQ (qvtest::countPixels (image, { chevronX + 6, 0, 120 - chevronX - 6, 30 }, ink, 120), 0);
}

TEST (StyleRender, FacetIsInvisibleUntilToggled)
{
    StyledButton b ("facet", "", 80, 30);
    EXPECT_EQ (b.plate (false, false).getPixelAt (40, 15).getAlpha(), 0);
    b.button.setToggleState (true, juce::dontSendNotification);
    // The light button colour has alpha 0xA6 and nearColour compares alpha too, so the plate must
    // keep its translucency. The pixels are stored premultiplied, and reading them back can shift
    // a channel slightly, hence the tolerance of 3.
    EXPECT_TRUE (qvtest::nearColour (b.plate (false, false).getPixelAt (40, 15), colour (Role::button), 3));
}

TEST (StyleRender, EveryIconDrawsInsideItsBoxAndUnknownNamesDrawNothing)
{
    juce::ScopedJuceInitialiser_GUI gui;
    for (const auto& name : iconNames())
    {
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (image);
        drawIcon (g, name, { 0, 0, 40, 40 }, juce::Colours::black);
        // A transparent pixel differs from opaque black by 255 in alpha alone. A tolerance of 200
        // therefore counts black pixels with an alpha of at least 55, which leaves out faint
        // edges.
        EXPECT_GT (qvtest::countPixels (image, { 10, 10, 20, 20 }, juce::Colours::black, 200), 4) << name;
        int stray = 0;
        // The icon's box is 20 x 20 in the middle of the image, from 10 to 30. One more pixel on
        // each side is allowed for anti-aliased edges; beyond that even the faintest alpha counts
        // as stray.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (! juce::Rectangle<int> (9, 9, 22, 22).contains (x, y) && image.getPixelAt (x, y).getAlpha() > 0)
                    ++stray;
        EXPECT_EQ (stray, 0) << name << " draws outside its 20 x 20 box";
    }
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    juce::Graphics g (image);
    drawIcon (g, "no-such-icon", { 0, 0, 40, 40 }, juce::Colours::black);
    // With a tolerance of 254 a black pixel of alpha 1 would already count, so zero means that
    // nothing at all was drawn.
    EXPECT_EQ (qvtest::countPixels (image, image.getBounds(), juce::Colours::black, 254), 0);
    EXPECT_EQ (iconNames().size(), 20);
}

// Every icon name the style has ever drawn stays known and drawn; the two names for the export
// arrow draw the same pixels and redo is undo mirrored, wherever the box lands.
TEST (StyleRender, EveryKnownIconNameDrawsAndItsAliasesMatch)
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto render = [] (const juce::String& name, juce::Rectangle<float> bounds) {
        juce::Image image (juce::Image::ARGB, 48, 48, true);
        juce::Graphics g (image);
        drawIcon (g, name, bounds, juce::Colours::black);
        return image;
    };
    auto same = [] (const juce::Image& a, const juce::Image& b) {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };
    // Spelled out instead of read from iconNames(), so that a name removed there fails here. An
    // icon added there also has to raise the count of 20 in the test above.
    const char* known[] { "play", "pause", "stop", "braxel", "lab", "library", "folder", "save", "undo", "redo",
                          "settings", "loop", "grid", "list", "search", "keep", "export", "arrow", "more", "volume" };
    // The last box starts between pixels and is not square, which exercises placement and scaling
    // away from the easy cases.
    const juce::Rectangle<float> boxes[] { { 0, 0, 48, 48 }, { 4, 4, 40, 40 }, { 0.5f, 1.25f, 41, 39 } };
    for (const auto* name : known)
    {
        EXPECT_TRUE (iconNames().contains (name)) << name;
        for (const auto& box : boxes)
            EXPECT_GT (qvtest::countPixels (render (name, box), { 0, 0, 48, 48 }, juce::Colours::black, 200), 4) << name;
    }
    for (const auto& box : boxes)
        EXPECT_TRUE (same (render ("export", box), render ("arrow", box)));
    // Redo is undo mirrored: as much ink, in other places.
    const juce::Rectangle<float> whole { 4, 4, 40, 40 };
    const auto undo = render ("undo", whole), redo = render ("redo", whole);
    // Rules out redo being drawn as a plain copy of undo, which the ink count below could not tell
    // apart.
    EXPECT_FALSE (same (undo, redo));
    EXPECT_NEAR (qvtest::countPixels (undo, { 0, 0, 48, 48 }, juce::Colours::black, 200),
                 qvtest::countPixels (redo, { 0, 0, 48, 48 }, juce::Colours::black, 200), 3);
}

TEST (StyleRender, PopupMenuItemsFollowTheirState)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Style style;
    // The popup colour is laid down first because the highlight is translucent and needs its
    // background to give the expected wash. The fixed false arguments say that the item is no
    // separator and has no sub-menu.
    auto item = [&style] (bool active, bool highlighted, bool ticked) {
        juce::Image image (juce::Image::ARGB, 220, 34, true);
        juce::Graphics g (image);
        g.fillAll (colour (Role::popup));
        style.drawPopupMenuItem (g, { 0, 0, 220, 34 }, false, active, highlighted, ticked, false, "Dark", {}, nullptr, nullptr);
        return image;
    };
    // 0.13 of 255 rounds to an alpha of 33, so the highlight is a thin layer of orange over the
    // popup colour.
    const auto wash = colour (Role::popup).overlaidWith (withAlphaFraction (colour (Role::orange), 0.13));
    EXPECT_TRUE (qvtest::nearColour (item (true, true, false).getPixelAt (8, 17), wash));
    EXPECT_TRUE (qvtest::nearColour (item (false, true, false).getPixelAt (8, 17), colour (Role::popup))) << "disabled: never highlighted";
    EXPECT_TRUE (qvtest::nearColour (item (true, false, true).getPixelAt (16, 17), colour (Role::orange), 10)) << "tick dot";
    // The box starts at x = 28, to the right of the tick dot sampled at x = 16, so it covers the
    // label and not the dot.
    EXPECT_EQ (qvtest::countPixels (item (false, false, false), { 28, 0, 60, 34 }, colour (Role::ink), 20), 0) << "inactive text is muted";
    int width = 0, height = 0;
    // The standard height is passed as 0, so the 34 comes from the style itself, as do the 12 for
    // a separator.
    style.getIdealPopupMenuItemSize ("Dark", false, 0, width, height);
    EXPECT_EQ (width, 180);
    EXPECT_EQ (height, 34);
    style.getIdealPopupMenuItemSize ({}, true, 0, width, height);
    EXPECT_EQ (height, 12);
}
