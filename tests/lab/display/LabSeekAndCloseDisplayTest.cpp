#include "../../visual/display/ShellDisplay.h"
#include "visual/VisualTestSupport.h"

#include "lab/LabCloseButton.h"
#include "lab/LabSeek.h"
#include "support/MessagePump.h"
#include "visual/Palette.h"
#include "visual/Style.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace marrowick;
using namespace marrowick::visual;

namespace
{
const juce::Colour labPanel { 0xFF17191A };

// The LAB transport strip in miniature: a seek bar on the LAB's dark panel, then a light and a
// dark close button, each on the surface it is made for.
struct Strip final : juce::Component
{
    Strip()
    {
        addAndMakeVisible (seek);
        addAndMakeVisible (lightClose);
        addAndMakeVisible (darkClose);
        seek.setBounds (20, 20, 420, 32);
        lightClose.setBounds (470, 20, 32, 32);
        darkClose.setBounds (530, 20, 32, 32);
        setSize (600, 72);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (colour (Role::paper));
        g.setColour (labPanel);
        g.fillRect (10, 10, 440, 52);
        g.fillRect (520, 10, 52, 52);
    }

    lab::LabSeek seek;
    lab::LabCloseButton lightClose { false };
    lab::LabCloseButton darkClose { true };
};

struct StripWindow
{
    Strip strip;
    qvtest::StyledWindow shown { strip };
};

// The 1-pixel outline falls between two pixel rows: count the pixels tinted towards the accent.
int accentPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    const auto accent = colour (Role::orange);
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            const bool warm = p.getRed() > p.getBlue() + 30 && accent.getRed() > accent.getBlue() + 60;
            count += warm ? 1 : 0;
        }
    return count;
}

juce::MouseEvent pressAt (juce::Component& c, float x)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> at (x, (float) c.getHeight() / 2.0f);
    return { source, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &c, &c, juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false };
}
} // namespace

TEST (LabSeekDisplay, ClicksDragsAndArrowsReportFractionsOnly)
{
    qvtest::useShellDisplay();
    lab::LabSeek seek;
    seek.setSize (222, 30);  // a span of 200 pixels from x 11
    std::vector<double> reported;
    seek.onSeek = [&] (double f) { reported.push_back (f); };

    const std::pair<float, double> presses[] { { 5.0f, 0.0f }, { 11.0f, 0.0 }, { 61.0f, 0.25 }, { 211.0f, 1.0 }, { 220.0f, 1.0 } };
    for (const auto& [x, fraction] : presses)
    {
        seek.mouseDown (pressAt (seek, x));
        ASSERT_FALSE (reported.empty());
        EXPECT_DOUBLE_EQ (reported.back(), fraction) << x;
    }
    seek.mouseDrag (pressAt (seek, 111.0f));
    EXPECT_DOUBLE_EQ (reported.back(), 0.5);
    EXPECT_DOUBLE_EQ (seek.position(), 0.0);  // the bar waits for the workspace

    seek.setPosition (0.99);
    EXPECT_TRUE (seek.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_DOUBLE_EQ (reported.back(), 1.0);
    EXPECT_TRUE (seek.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_NEAR (reported.back(), 0.97, 1e-12);
    EXPECT_FALSE (seek.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));

    const auto count = reported.size();
    seek.setEnabled (false);
    seek.mouseDown (pressAt (seek, 61.0f));
    EXPECT_EQ (reported.size(), count);
}

TEST (LabSeekDisplay, SeekBarAndCloseButtonsInBothThemes)
{
    qvtest::useShellDisplay();
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        const juce::String name = theme == Theme::dark ? "dark" : "light";
        StripWindow w;
        auto& strip = w.strip;
        strip.seek.setPosition (0.4);
        // The seek bar holds the keyboard focus while the real pointer lights the light close
        // button's plate; both are asked for until they hold together (the window manager may
        // still be activating the window).
        auto mouse = juce::Desktop::getInstance().getMainMouseSource();
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
            w.shown.window.toFront (true);
            strip.seek.grabKeyboardFocus();
            mouse.setScreenPosition (strip.lightClose.getScreenBounds().toFloat().getCentre());
            return strip.seek.hasKeyboardFocus (false) && strip.lightClose.getState() == juce::Button::buttonOver;
        }, 10s)) << "no focus or no pointer";

        const auto image = qvtest::renderComponent (strip);
        qvtest::saveScreenshot (image, "lab-seek-and-close-" + name);

        // Seek bar (x from 20): the knob at 11 + 398 * 0.4, the unplayed bar further right, the
        // focus outline in the accent colour.
        const int knobX = 20 + 11 + (int) std::lround (398 * 0.4);
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (knobX, 36), juce::Colour (0xFFF6F5F1))) << name;
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (knobX - 60, 36), juce::Colour (0xFFF6F5F1))) << name;
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (knobX + 80, 36), juce::Colour (0xFF55595A))) << name;
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (knobX + 80, 30), labPanel)) << name;
        EXPECT_GT (accentPixels (image, { 30, 20, 400, 2 }), 300) << name;

        // Light close button: the hover plate in the theme's button colour, the cross in ink.
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (470 + 5, 20 + 16), qvtest::over (colour (Role::paper), colour (Role::button)))) << name;
        EXPECT_GT (qvtest::countPixels (image, { 470 + 10, 20 + 10, 12, 12 }, colour (Role::ink), 40), 12) << name;
        // Dark close button, not hovered: the LAB panel with a cross in the LAB's text colour.
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (530 + 5, 20 + 16), labPanel)) << name;
        EXPECT_GT (qvtest::countPixels (image, { 530 + 10, 20 + 10, 12, 12 }, juce::Colour (0xFFF1F0EC), 40), 12) << name;

        mouse.setScreenPosition ({ 0.0f, 0.0f });
    }
}
