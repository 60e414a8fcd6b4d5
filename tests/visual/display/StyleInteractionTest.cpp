#include "ShellDisplay.h"
#include "visual/VisualTestSupport.h"

#include "support/MessagePump.h"
#include "visual/Palette.h"
#include "visual/Style.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace marrowick::visual;

// The pointer moved over a real button (the X server's pointer, as the user's mouse would): the
// accent plate brightens in the dark theme and darkens in the light one.
TEST (StyleInteraction, PointerOverAnAccentButtonBrightensInDarkAndDarkensInLight)
{
    qvtest::useShellDisplay(); // before any component, which would start the framework's desktop without it
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        juce::TextButton button ("GENERATE");
        button.setName ("primary");
        button.setBounds (20, 20, 160, 40);
        qvtest::StyledWindow w (button);
        auto mouse = juce::Desktop::getInstance().getMainMouseSource();
        // The pointer is moved until the button reports it: the window manager may still be placing
        // the window when the first move arrives. "Beside" is a point in the window next to the
        // button, so the window sees the pointer arrive and leave.
        auto moveUntil = [&] (bool onButton, juce::Button::ButtonState state) {
            return qvtest::pumpMessagesUntil ([&] {
                const auto bounds = button.getScreenBounds().toFloat();
                mouse.setScreenPosition (onButton ? bounds.getCentre() : bounds.getBottomRight() + juce::Point<float> (40, 40));
                return button.getState() == state;
            }, 10s);
        };
        ASSERT_TRUE (moveUntil (false, juce::Button::buttonNormal));
        const auto idle = qvtest::renderComponent (button).getPixelAt (14, 20);
        ASSERT_TRUE (moveUntil (true, juce::Button::buttonOver)) << "the pointer never reached the button";
        const auto over = qvtest::renderComponent (button).getPixelAt (14, 20);
        EXPECT_EQ (idle, colour (Role::orange));
        if (theme == Theme::dark)
            EXPECT_GT (over.getPerceivedBrightness(), idle.getPerceivedBrightness());
        else
            EXPECT_LT (over.getPerceivedBrightness(), idle.getPerceivedBrightness());
        qvtest::saveScreenshot (w.window.createComponentSnapshot (w.window.getLocalBounds()),
                                juce::String ("hover-primary-") + (theme == Theme::dark ? "dark" : "light"));
        moveUntil (false, juce::Button::buttonNormal);
    }
}

// A real popup menu shown with the style: its window is drawn in the palette, items at their ideal
// size, the ticked item with its dot.
TEST (StyleInteraction, PopupMenuWindowIsDrawnInThePalette)
{
    qvtest::useShellDisplay();
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        juce::TextButton anchor ("Appearance");
        anchor.setName ("tool");
        anchor.setBounds (20, 20, 160, 36);
        qvtest::StyledWindow w (anchor);
        juce::PopupMenu menu;
        menu.setLookAndFeel (&w.style);
        menu.addSectionHeader ("APPEARANCE");
        menu.addItem (1, "Light", true, theme == Theme::light);
        menu.addItem (2, "Dark", true, theme == Theme::dark);
        menu.addSeparator();
        menu.addItem (3, "Restart engine", false, false);
        int chosen = -1;
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&anchor), [&chosen] (int r) { chosen = r; });

        juce::Component* menuWindow = nullptr;
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
            auto& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* c = desktop.getComponent (i); c != &w.window && c->isShowing() && c->getWidth() >= 180)
                    menuWindow = c;
            return menuWindow != nullptr;
        }, 10s));
        const auto image = menuWindow->createComponentSnapshot (menuWindow->getLocalBounds());
        qvtest::saveScreenshot (image, juce::String ("popup-menu-") + (theme == Theme::dark ? "dark" : "light"));
        const auto& p = currentPalette();
        EXPECT_GE (image.getWidth(), 180);
        EXPECT_EQ (image.getPixelAt (0, image.getHeight() / 2), p[Role::hair]) << "the 1-pixel outline";
        EXPECT_EQ (image.getPixelAt (4, image.getHeight() - 4), p[Role::popup]);
        EXPECT_GT (qvtest::countPixels (image, { 10, 0, 12, image.getHeight() }, p[Role::orange], 20), 8) << "the tick dot";
        EXPECT_GT (qvtest::countPixels (image, { 30, 0, image.getWidth() - 60, image.getHeight() }, p[Role::ink], 40), 30) << "item text";

        juce::PopupMenu::dismissAllActiveMenus();
        qvtest::pumpMessagesUntil ([&] { return chosen != -1; }, 10s);
        EXPECT_EQ (chosen, 0);
        menu.setLookAndFeel (nullptr);
    }
}
