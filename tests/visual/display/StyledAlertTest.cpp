/*
 * Shows real alerts on the display, answers them by click or Escape, and checks the result codes,
 * the button names and the drawn colours. Most of the answering goes through resultOf, which pumps
 * messages until the alert is up, acts on it, then pumps until the callback has run and the alert
 * is gone. Tests that look at an alert without answering it close it themselves with
 * exitModalState and pump again, so that it does not linger into the next step.
 */
#include "ShellDisplay.h"
#include "visual/VisualTestSupport.h"

#include "support/MessagePump.h"
#include "visual/Palette.h"
#include "visual/StyledAlert.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace marrowick::visual;

namespace
{
const char* themeName (Theme theme) { return theme == Theme::dark ? "dark" : "light"; }

// The program's three-button question (the quit guard's), as its texts stand.
juce::MessageBoxOptions quitOptions()
{
    // Button order matters: the results follow position, so these three give 1, 2 and 0.
    return juce::MessageBoxOptions()
        .withTitle ("Unsaved session changes")
        .withMessage ("Some session changes could not be saved. Stay open and restore access to your original state folder. "
                      "Closing now may lose changes held only in memory.")
        .withButton ("Stay open")
        .withButton ("Close anyway")
        .withButton ("Cancel");
}

// Shows the alert, lets `press` act on it and returns the result its callback received.
int resultOf (const juce::MessageBoxOptions& options, const std::function<void (StyledAlert&)>& press)
{
    // No button gives -1, so it marks a callback that has not run yet.
    int result = -1;
    // Nothing here reassigns the handle, yet the wait below expects it to turn null: it has to
    // clear itself when the alert is deleted.
    auto alert = showStyledAlert (options, [&result] (int r) { result = r; });
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return alert != nullptr && alert->isShowing(); }, 10s));
    press (*alert);
    // A triggered click is delivered as a later message, so the result arrives only while messages
    // are pumped. Both conditions are awaited together, whichever comes first.
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return result != -1 && alert == nullptr; }, 10s)) << "the alert deletes itself";
    return result;
}
} // namespace

TEST (StyledAlert, ThreeButtonsGiveOneTwoZeroAndEscapeGivesZero)
{
    qvtest::useShellDisplay();
    // A click ends the alert, so each index gets a fresh one. The expected value comes from
    // alertButtonResult, which the literal checks below pin down; without them a wrong mapping
    // could agree with itself.
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ (resultOf (quitOptions(), [index] (StyledAlert& a) { a.alertButtons()[index]->triggerClick(); }),
                   marrowick::visual::alertButtonResult (index, 3));
    // The key goes straight to the handler through the Component base, so the check does not
    // depend on keyboard focus.
    EXPECT_EQ (resultOf (quitOptions(), [] (StyledAlert& a) { static_cast<juce::Component&> (a).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }), 0);
    EXPECT_EQ (alertButtonResult (0, 3), 1);
    EXPECT_EQ (alertButtonResult (1, 3), 2);
    EXPECT_EQ (alertButtonResult (2, 3), 0);

    // Shown with an empty callback; the buttons are expected to exist as soon as the call returns,
    // before any message is pumped.
    auto alert = showStyledAlert (quitOptions(), {});
    ASSERT_EQ (alert->alertButtons().size(), 3);
    const char* names[] { "primary", "dialog", "dialog" };
    const char* texts[] { "Stay open", "Close anyway", "Cancel" };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (alert->alertButtons()[i]->getName(), names[i]);
        EXPECT_EQ (alert->alertButtons()[i]->getButtonText(), texts[i]);
        EXPECT_EQ (alert->alertButtons()[i]->getTitle(), texts[i]);
    }
    // Passing true also accepts focus held by a child, such as one of the buttons.
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return alert->hasKeyboardFocus (true); }, 10s)) << "modal with the focus";
    alert->exitModalState (0);
    qvtest::pumpMessagesUntil ([&] { return alert == nullptr; }, 10s);
}

TEST (StyledAlert, ASingleButtonIsADialogButtonGivingZero)
{
    qvtest::useShellDisplay();
    const auto options = juce::MessageBoxOptions().withTitle ("Note").withMessage ("Saved.").withButton ("OK");
    EXPECT_EQ (resultOf (options, [] (StyledAlert& a) {
                   // Checked inside the press step because the alert no longer exists once
                   // resultOf returns.
                   EXPECT_EQ (a.alertButtons()[0]->getName(), "dialog");
                   a.alertButtons()[0]->triggerClick();
               }),
               0);
    // The name depends on the count as well as the index: the first button is "primary" only when
    // it has company.
    EXPECT_EQ (alertButtonName (0, 1), "dialog");
    EXPECT_EQ (alertButtonName (0, 2), "primary");
}

TEST (StyledAlert, DrawnInThePaletteAndTheProgramsFacesInBothThemes)
{
    qvtest::useShellDisplay();
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        auto alert = showStyledAlert (quitOptions(), {});
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return alert->isShowing(); }, 10s));
        // Asks for the resolved typeface, so a fallback face would show up under its own name.
        EXPECT_EQ (alert->getLookAndFeel().getAlertWindowTitleFont().getTypefacePtr()->getName(), "Liberation Sans");
        const auto image = alert->createComponentSnapshot (alert->getLocalBounds());
        qvtest::saveScreenshot (image, juce::String ("alert-unsaved-session-") + themeName (theme));
        const auto& palette = currentPalette();
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (8, image.getHeight() / 2), palette[Role::popup]));
        EXPECT_GT (qvtest::countPixels (image, { 0, 0, image.getWidth(), 50 }, palette[Role::ink], 30), 30) << "title";
        const auto primary = alert->alertButtons()[0]->getBoundsInParent();
        // More than half the area must be near the accent, which leaves room for the label and the
        // rounded corners.
        EXPECT_GT (qvtest::countPixels (image, primary, palette[Role::orange], 20), primary.getWidth() * primary.getHeight() / 2)
            << "the first button is accent-filled";
        // These bounds are used as image coordinates, which holds while the buttons are direct
        // children of the alert.
        const auto second = alert->alertButtons()[1]->getBoundsInParent();
        EXPECT_EQ (qvtest::countPixels (image, second, palette[Role::orange], 20), 0);
        alert->exitModalState (0);
        qvtest::pumpMessagesUntil ([&] { return alert == nullptr; }, 10s);
    }
}
