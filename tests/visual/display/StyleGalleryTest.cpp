/*
 * Builds one component holding the styled controls in fixed positions, renders it to an image in
 * each theme, and checks chosen pixels against the palette. The constructor lays out real child
 * controls, while paint adds the icon row and a popup menu drawn by calling the style's menu
 * methods directly, so no menu window opens. The test then reads the same rectangles the gallery
 * used for layout, so moving a control moves its sample point too. The icon row is the exception:
 * its area is written out in both paint and the test.
 */
#include "ShellDisplay.h"
#include "visual/VisualTestSupport.h"

#include "visual/Fonts.h"
#include "visual/Icons.h"
#include "visual/Palette.h"
#include "visual/Style.h"

#include <gtest/gtest.h>

using namespace marrowick::visual;

namespace
{
// Every control the style draws, once in each state that changes its look, and a popup menu.
class Gallery : public juce::Component
{
public:
    Gallery()
    {
        // Children added below inherit this style through their parent, so none of them needs a
        // call of its own.
        setLookAndFeel (&style);
        struct Control
        {
            // Becomes the component name, from which the style picks the button's look; the
            // visible text plays no part in that.
            const char* name;
            const char* text;
            bool toggled, enabled;
            int width;
        };
        const Control controls[] {
            { "primary", "GENERATE", false, true, 150 }, { "dialog", "Close", false, true, 90 },
            { "primary", "Disabled", false, false, 120 }, { "tool", "Sort v", false, true, 90 },
            { "tool", "Sort v", true, true, 90 },         { "facet", "Facet on", true, true, 90 },
            { "facet", "Facet off", false, true, 90 },    { "mode", "LAB", true, true, 80 },
            { "nav", "BRAXEL", false, true, 130 },        { "nav", "LIBRARY", false, true, 130 },
            { "transport-circle", "Play", false, true, 40 }, { "dark:loop", "", true, true, 40 },
            { "dark:more", "", false, true, 40 },         { "icon:grid", "", true, true, 36 },
            { "icon:list", "", false, true, 36 },         { "round:solo", "S", true, true, 28 },
            { "round:mute", "M", false, true, 28 },       { "engine", "ENGINE READY", false, true, 110 },
            { "text", "Plain text", false, true, 90 },
        };
        int x = 16, y = 16;
        for (const auto& control : controls)
        {
            auto* button = buttons.add (new juce::TextButton (control.text));
            button->setName (control.name);
            button->setToggleState (control.toggled, juce::dontSendNotification);
            button->setEnabled (control.enabled);
            // Flows the buttons into rows 48 pixels apart. "Facet off" leaves x at 806, and 806 +
            // 80 passes 880, so "LAB" opens the second row at y 64; "Plain text" opens the third
            // at y 112, ending at 148. A fourth row would start at 160 and run into the controls
            // placed at 168 and 170.
            if (x + control.width > 880)
            {
                x = 16;
                y += 48;
            }
            // Names starting with "r" are the round toggles: 28 high to match their width of 28,
            // so that they come out as circles.
            button->setBounds (x, y, control.width, control.name[0] == 'r' ? 28 : 36);
            x += control.width + 10;
            addAndMakeVisible (button);
        }
        switchOn.setToggleState (true, juce::dontSendNotification);
        switchOn.setBounds (16, 170, 150, 30);
        switchOff.setBounds (180, 170, 150, 30);
        switchOff.setEnabled (false);
        combo.setName ("boxed");
        combo.addItem ("small-sfx", 1);
        combo.setSelectedId (1, juce::dontSendNotification);
        combo.setBounds (340, 168, 160, 34);
        editor.setBounds (516, 168, 240, 34);
        field.setName ("field");
        field.setTextToShowWhenEmpty ("Search the Library", colour (Role::muted));
        field.setBounds (16, 216, 240, 34);
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setRange (0.0, 1.0);
        slider.setValue (0.6, juce::dontSendNotification);
        slider.setBounds (270, 216, 240, 34);
        for (auto* c : std::initializer_list<juce::Component*> { &switchOn, &switchOff, &combo, &editor, &field, &slider })
            addAndMakeVisible (c);
        // Text takes the editor's colour when it is set, so it is set once the editor has the style.
        editor.setJustification (juce::Justification::centredLeft);
        editor.setText ("A rain storm on a tin roof", false);
        setSize (900, 500);
    }
    // The style is a member and is destroyed before the Component base, so the base must stop
    // pointing at it first.
    ~Gallery() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (colour (Role::paper));
        // The icons with their names.
        int x = 16;
        // Twenty icons at a step of 43 put the last one at x 833 to 869, inside the 900-pixel
        // width.
        for (const auto& name : iconNames())
        {
            drawIcon (g, name, { static_cast<float> (x), 270.0f, 36.0f, 36.0f }, colour (Role::ink));
            g.setColour (colour (Role::muted));
            g.setFont (monoFont (9.0f));
            g.drawText (name, x - 4, 306, 44, 12, juce::Justification::centred, false);
            x += 43;
        }
        // A popup menu drawn by the style: ticked, highlighted, plain, separator, disabled, header.
        // A menu window's context is clipped to the menu, and its background fills all of it.
        g.saveState();
        // The clip must come before the origin moves, because menuArea is in the gallery's
        // coordinates. After the move the same rectangle would start at (1280, 660), outside the
        // picture.
        g.reduceClipRegion (menuArea);
        g.setOrigin (menuArea.getPosition());
        style.drawPopupMenuBackground (g, menuArea.getWidth(), menuArea.getHeight());
        // Rows are stacked by hand in menu coordinates: header 4 to 26, items to 60 and 94,
        // separator to 106, last item to 140. The 6 pixels left of the 146 show bare background,
        // which the test samples.
        style.drawPopupMenuSectionHeader (g, { 0, 4, 220, 22 }, "APPEARANCE");
        // The five flags are separator, active, highlighted, ticked and submenu. The last row is
        // inactive yet passed as highlighted, so it shows how the style treats a disabled item
        // under the pointer.
        style.drawPopupMenuItem (g, { 0, 26, 220, 34 }, false, true, false, true, false, "Light", {}, nullptr, nullptr);
        style.drawPopupMenuItem (g, { 0, 60, 220, 34 }, false, true, true, false, false, "Dark", "Ctrl+D", nullptr, nullptr);
        style.drawPopupMenuItem (g, { 0, 94, 220, 12 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
        style.drawPopupMenuItem (g, { 0, 106, 220, 34 }, false, false, true, false, false, "Restart engine", {}, nullptr, nullptr);
        g.restoreState();
    }

    // Shared by paint and the test, which derives its sample points from it.
    const juce::Rectangle<int> menuArea { 640, 330, 220, 146 };
    // Declared before the controls, so it is destroyed after them and outlives their use of it.
    Style style;
    juce::OwnedArray<juce::TextButton> buttons;
    juce::ToggleButton switchOn { "Loop" }, switchOff { "Snap (disabled)" };
    juce::ComboBox combo;
    juce::TextEditor editor, field;
    juce::Slider slider;
};
} // namespace

TEST (StyleGallery, EveryControlInBothThemes)
{
    qvtest::useShellDisplay();
    for (auto theme : { Theme::light, Theme::dark })
    {
        // The theme is set before the gallery is built, because the constructor already reads a
        // palette colour for the search field's placeholder.
        qvtest::ScopedTheme scoped (theme);
        Gallery gallery;
        const auto image = qvtest::renderComponent (gallery);
        qvtest::saveScreenshot (image, juce::String ("style-gallery-") + (theme == Theme::dark ? "dark" : "light"));
        const auto& p = currentPalette();
        // Four pixels above the bottom is y 142 within the menu, below the last row's end at 140,
        // so only background can be there.
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (gallery.menuArea.getX() + 100, gallery.menuArea.getBottom() - 4), p[Role::popup]));
        // Menu point (16, 43) is the mid-height of the ticked "Light" row, which spans 26 to 60.
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (gallery.menuArea.getX() + 16, gallery.menuArea.getY() + 43), p[Role::orange], 12))
            << "tick dot";
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (gallery.switchOn.getX() + 8, gallery.switchOn.getBounds().getCentreY()), p[Role::orange], 4))
            << "switch track on";
        // The area ends at y 306, where the icon names begin, so their text cannot add to the
        // count.
        EXPECT_GT (qvtest::countPixels (image, { 16, 270, 860, 36 }, p[Role::ink], 60), 200) << "the icon row";
        const auto sliderFill = gallery.slider.getBounds();
        EXPECT_GT (qvtest::countPixels (image, sliderFill, p[Role::orange], 10), 40);
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (gallery.combo.getX() + 40, gallery.combo.getY() + 4), p[Role::surface], 3));
    }
}
