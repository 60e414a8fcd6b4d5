#include "../WorkspaceFixture.h"
#include "../../visual/display/ShellDisplay.h"
#include "visual/VisualTestSupport.h"

#include "lab/TimelineColours.h"
#include "visual/Palette.h"
#include "visual/Style.h"

using namespace labtest;
using namespace std::chrono_literals;
using marrowick::visual::Role;
using marrowick::visual::Theme;
using Button = LabWorkspace::Button;

namespace
{
// The display starts before the framework and the page are made.
class ShellFirst
{
protected:
    ShellFirst() { qvtest::useShellDisplay(); }
};

// The page on two tracks at 120 BPM with the second track's clip selected, drawn with the style.
class ViewScreens : public ShellFirst, public WorkspaceFixture
{
protected:
    ~ViewScreens() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        destroyWorkspace();
        host.setLookAndFeel (nullptr);
    }

    LabWorkspace& pageWithTempo()
    {
        auto& w = makeWorkspace (1920, 1080, false);
        Project saved;
        openAndSettle (savePackage ("Views", { "Drums", "Bass" }, &saved));
        w.box (LabWorkspace::Box::tempo).setText ("120 BPM", juce::sendNotificationSync);
        commands::selectClip (w.editCycle(), saved.tracks[1].clips[0].clipId);
        w.editCycle().setStatus ({}, StatusKind::information);
        w.timerCallback();
        host.setLookAndFeel (&style);
        return w;
    }

    juce::Image page() { return qvtest::renderComponent (host); }

    marrowick::visual::Style style;
};
} // namespace

// The FIT button's menu opens at the button with its title over the nearest fit and the seven
// bar counts, the ones out of the stretch range drawn disabled.
TEST_F (ViewScreens, TheFitToBarsMenuOpensAtItsButtonInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        const juce::String name = theme == Theme::dark ? "lab-fit-to-bars-menu-dark" : "lab-fit-to-bars-menu-light";
        auto& w = pageWithTempo();
        w.button (Button::fit).onClick();
        juce::Component* menu = nullptr;
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return (menu = qvtest::shownPopupMenu()) != nullptr && menu->getHeight() > 150; }, 10s)) << name;
        qvtest::saveScreenshot (qvtest::withMenuOver (page(), host, *menu), name);
        const auto image = menu->createComponentSnapshot (menu->getLocalBounds());

        const auto popup = marrowick::visual::colour (Role::popup);
        EXPECT_GT (qvtest::countPixels (image, image.getBounds(), popup, 4), image.getWidth() * image.getHeight() / 3) << name;
        // The title in the muted colour in the first row, items in ink below it, and the
        // out-of-range bar counts dimmed.
        const auto titleRow = image.getBounds().withHeight (juce::jmin (30, image.getHeight() / 8));
        EXPECT_GT (qvtest::countPixels (image, titleRow, marrowick::visual::colour (Role::muted), 40), 20) << name << " title";
        EXPECT_GT (qvtest::countPixels (image, image.getBounds().withTrimmedTop (titleRow.getHeight()), marrowick::visual::colour (Role::ink), 40), 100)
            << name << " enabled items";
        const auto dimmed = popup.overlaidWith (marrowick::visual::colour (Role::muted).withMultipliedAlpha (0.55f));
        EXPECT_GT (qvtest::countPixels (image, image.getBounds(), dimmed, 12), 100) << name << " disabled items";
        EXPECT_NEAR (menu->getScreenX(), w.button (Button::fit).getScreenX(), 200) << name;
        EXPECT_NEAR (menu->getScreenY(), w.button (Button::fit).getScreenBounds().getBottom(), 400) << name;

        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([] { return qvtest::shownPopupMenu() == nullptr; }, 10s)) << name;
        destroyWorkspace();
    }
}

// EDIT shows the timeline and the MASTER meter; MIX puts the mixer in the timeline's place, lights
// MIX instead of EDIT and explains itself in the status line.
TEST_F (ViewScreens, TheMixSwitchReplacesTheTimelineWithTheMixerInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        auto& w = pageWithTempo();
        const auto& l = w.layout();
        const auto muted = marrowick::visual::colour (Role::muted);

        const auto edit = page();
        const juce::String suffix = theme == Theme::dark ? "dark" : "light";
        qvtest::saveScreenshot (edit, "lab-view-edit-" + suffix);
        w.button (Button::mix).onClick();
        const auto mix = page();
        qvtest::saveScreenshot (mix, "lab-view-mix-" + suffix);
        w.button (Button::edit).onClick();
        const auto back = page();

        // The MASTER meter is drawn only in EDIT; the status sentence only in MIX.
        const auto masterLabel = l.masterMeter.withWidth (juce::roundToInt (52 * l.scale.sx));
        EXPECT_GT (qvtest::countPixels (edit, masterLabel, juce::Colour (0xff8e9392), 40), 10);
        EXPECT_EQ (qvtest::countPixels (mix, masterLabel, juce::Colour (0xff8e9392), 20), 0);
        EXPECT_LT (qvtest::countPixels (edit, l.messageCentred, muted, 40), 5);
        EXPECT_GT (qvtest::countPixels (mix, l.messageCentred, muted, 40), 100) << "the mixer's sentence";
        EXPECT_LT (qvtest::countPixels (back, l.messageCentred, muted, 40), 5) << "EDIT clears it";

        // The timeline's clips in the track colours in EDIT; in MIX the mixer stands in its place
        // (its strips carry the same colours, so the components tell which is shown).
        const auto clipColour = marrowick::lab::timeline::trackColour (w.editCycle().project().tracks[1].colorToken);
        EXPECT_GT (qvtest::countPixels (edit, l.timeline, clipColour, 40), 100);
        w.button (Button::mix).onClick();
        EXPECT_FALSE (w.timeline().isVisible());
        EXPECT_TRUE (w.mixer().isVisible());
        w.button (Button::edit).onClick();
        EXPECT_TRUE (w.timeline().isVisible());
        EXPECT_FALSE (w.mixer().isVisible());

        // EDIT and MIX swap their looks.
        const auto differs = [] (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area) {
            int changed = 0;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    changed += qvtest::nearColour (a.getPixelAt (x, y), b.getPixelAt (x, y), 10) ? 0 : 1;
            return changed;
        };
        EXPECT_GT (differs (edit, mix, l.edit), l.edit.getWidth() * l.edit.getHeight() / 4);
        EXPECT_GT (differs (edit, mix, l.mix), l.mix.getWidth() * l.mix.getHeight() / 4);
        EXPECT_EQ (differs (edit, back, l.edit), 0);
        destroyWorkspace();
    }
}

// A switch of the view takes the keyboard focus from the control that held it, so typing goes to
// the page's keys again instead of a box the user no longer looks at.
TEST_F (ViewScreens, SwitchingTheViewTakesTheKeyboardFocusAway)
{
    auto& w = pageWithTempo();
    qvtest::StyledWindow shown (host);
    auto& tempo = w.box (LabWorkspace::Box::tempo);
    for (auto target : { Button::mix, Button::edit })
    {
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
            // Raised only until it is active: raising takes the focus back to the window.
            if (! shown.window.isActiveWindow())
                shown.window.toFront (true);
            else if (! tempo.hasKeyboardFocus (true))
                tempo.grabKeyboardFocus();
            return tempo.hasKeyboardFocus (true);
        }, 10s)) << "the tempo box never took the focus; page showing " << w.isShowing() << ", window " << shown.window.getBounds().toString()
                  << ", focused " << (juce::Component::getCurrentlyFocusedComponent() != nullptr ? typeid (*juce::Component::getCurrentlyFocusedComponent()).name() : "none")
                  << " in " << w.button (target).getButtonText();
        w.button (target).onClick();
        EXPECT_FALSE (tempo.hasKeyboardFocus (true)) << w.button (target).getButtonText();
        const auto* focused = juce::Component::getCurrentlyFocusedComponent();
        EXPECT_TRUE (focused == nullptr || ! w.isParentOf (focused)) << focused->getName();
    }
    destroyWorkspace();
}
