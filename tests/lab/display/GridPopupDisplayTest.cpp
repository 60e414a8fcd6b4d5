/*
 * Shows the grid menu as a real popup window, with and without a project tempo, in both themes,
 * and checks a snapshot of each. Each pass opens the menu, waits for its window, takes the
 * picture, then dismisses it and waits for the callback.
 */
#include "../../visual/display/ShellDisplay.h"
#include "LabScreenshotSupport.h"
#include "visual/VisualTestSupport.h"

#include "lab/LabTransport.h"
#include "visual/MenuPopup.h"
#include "model/ProjectPackage.h"
#include "support/MessagePump.h"
#include "visual/Palette.h"
#include "visual/Style.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace marrowick;
using namespace marrowick::lab;
using namespace marrowick::visual;

TEST (GridPopupDisplay, TheGridMenuShowsItsTicksAndDisabledItemsInBothThemes)
{
    qvtest::useShellDisplay();
    auto project = newProject ("Grid", 48000);
    project.tempoBpm = 120.0;
    TransportViewState view;
    // Built before the tempo is reset below, so the two menus differ only in whether the project
    // has one.
    const auto withTempo = gridPopup (project, view);
    project.tempoBpm.reset();
    const auto withoutTempo = gridPopup (project, view);

    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        Style style;
        for (const auto* menu : { &withTempo, &withoutTempo })
        {
            const juce::String name = juce::String ("lab-grid-popup-") + (menu == &withTempo ? "tempo-" : "no-tempo-")
                                      + (theme == Theme::dark ? "dark" : "light");
            auto popup = buildPopupMenu (*menu);
            popup.setLookAndFeel (&style);
            // Dismissing reports 0, so the start value must differ or the last wait would end
            // before the callback ran.
            int chosen = -1;
            popup.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ 200, 200, 1, 1 }),
                                 [&chosen] (int id) { chosen = id; });
            juce::Component* window = nullptr;
            // The height test also waits out a window that exists but has no real size yet.
            ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return (window = qvtest::shownPopupMenu()) != nullptr && window->getHeight() > 100; }, 10s)) << name;
            const auto image = window->createComponentSnapshot (window->getLocalBounds());
            qvtest::saveScreenshot (image, name);
            // The menu is drawn on the theme's popup colour, with ink text somewhere on it.
            EXPECT_GT (qvtest::countPixels (image, image.getBounds(), colour (Role::popup), 4), image.getWidth() * image.getHeight() / 3) << name;
            juce::PopupMenu::dismissAllActiveMenus();
            // The callback writes to chosen by reference, so it has to run before this pass ends.
            ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return chosen == 0; }, 10s)) << name;
        }
    }
}
