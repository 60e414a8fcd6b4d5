/*
 * Checks the styled alert by itself and then as the diagnostics dialog of a real workbench window.
 * The alert tests show one, press a button or Escape, and wait for the result and for the alert's
 * deletion; they also read its colours from a snapshot. The dialog tests run the queued report job
 * by hand, since the alert comes up only after it. Each alert has to be gone before the next is
 * looked for, because the dialog is found as the topmost modal component.
 */
#include "ShellDisplay.h"
#include "app/ShellTestSupport.h"

#include "BuildRevision.h"
#include "app/App.h"
#include "app/Diagnostics.h"
#include "app/Palette.h"
#include "app/StyledAlert.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace marrowick::visual;

namespace
{
const char* themeName (Theme theme) { return theme == Theme::dark ? "dark" : "light"; }

juce::MessageBoxOptions quitOptions()
{
    return juce::MessageBoxOptions()
        .withTitle (marrowick::unsavedSessionTitle)
        .withMessage (marrowick::unsavedSessionMessage)
        .withButton ("Stay open")
        .withButton ("Close anyway")
        .withButton ("Cancel");
}

// Shows the alert, lets `press` act on it and returns the result its callback received.
int resultOf (const juce::MessageBoxOptions& options, const std::function<void (StyledAlert&)>& press)
{
    // No button gives -1 (three buttons give 1, 2 and 0), so it stands for "not called yet".
    int result = -1;
    auto alert = showStyledAlert (options, [&result] (int r) { result = r; });
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return alert != nullptr && alert->isShowing(); }, 10s));
    press (*alert);
    // Waits for both: the callback writes to a local of this function, and an alert still modal
    // would get in the way of the next one. `alert` is never assigned here; it turns null by
    // itself when the alert is deleted.
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return result != -1 && alert == nullptr; }, 10s)) << "the alert deletes itself";
    return result;
}
} // namespace

TEST (StyledAlert, ThreeButtonsGiveOneTwoZeroAndEscapeGivesZero)
{
    qvtest::useShellDisplay();
    // A fresh alert for each index, as a press ends the alert.
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ (resultOf (quitOptions(), [index] (StyledAlert& a) { a.alertButtons()[index]->triggerClick(); }),
                   marrowick::visual::alertButtonResult (index, 3));
    // Called through the Component base, where keyPressed is public. The key goes straight to the
    // alert, so this step does not depend on the window manager giving it the focus.
    EXPECT_EQ (resultOf (quitOptions(), [] (StyledAlert& a) { static_cast<juce::Component&> (a).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }), 0);
    // The loop above compares with alertButtonResult itself; these literals pin the mapping: the
    // last button gives 0, the others their index plus one.
    EXPECT_EQ (alertButtonResult (0, 3), 1);
    EXPECT_EQ (alertButtonResult (1, 3), 2);
    EXPECT_EQ (alertButtonResult (2, 3), 0);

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
    // True also when a child, such as one of the buttons, holds the focus.
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return alert->hasKeyboardFocus (true); }, 10s)) << "modal with the focus";
    // No button was pressed, so the alert is ended by hand; left modal, it would still be up in
    // the next test.
    alert->exitModalState (0);
    qvtest::pumpMessagesUntil ([&] { return alert == nullptr; }, 10s);
}

TEST (StyledAlert, ASingleButtonIsADialogButtonGivingZero)
{
    qvtest::useShellDisplay();
    const auto options = juce::MessageBoxOptions().withTitle ("Note").withMessage ("Saved.").withButton ("OK");
    // With one button, index 0 is also the last, so it gives 0 here but 1 in an alert of three. It
    // is named "primary" only when there is another button beside it.
    EXPECT_EQ (resultOf (options, [] (StyledAlert& a) {
                   EXPECT_EQ (a.alertButtons()[0]->getName(), "dialog");
                   a.alertButtons()[0]->triggerClick();
               }),
               0);
    EXPECT_EQ (alertButtonName (0, 1), "dialog");
    EXPECT_EQ (alertButtonName (0, 2), "primary");
}

TEST (StyledAlert, DrawnInThePaletteAndTheProgramsFacesInBothThemes)
{
    qvtest::useShellDisplay();
    for (auto theme : { Theme::light, Theme::dark })
    {
        // Set before the alert is made; the expected colours below come from currentPalette, so
        // they follow the same theme.
        qvtest::ScopedTheme scoped (theme);
        auto alert = showStyledAlert (quitOptions(), {});
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return alert->isShowing(); }, 10s));
        EXPECT_EQ (alert->getLookAndFeel().getAlertWindowTitleFont().getTypefacePtr()->getName(), "Liberation Sans");
        const auto image = alert->createComponentSnapshot (alert->getLocalBounds());
        qvtest::saveScreenshot (image, juce::String ("alert-unsaved-session-") + themeName (theme));
        const auto& palette = currentPalette();
        // Eight pixels in from the left edge at half height, to read the background beside the
        // content.
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (8, image.getHeight() / 2), palette[Role::popup]));
        EXPECT_GT (qvtest::countPixels (image, { 0, 0, image.getWidth(), 50 }, palette[Role::ink], 30), 30) << "title";
        const auto primary = alert->alertButtons()[0]->getBoundsInParent();
        // Over half of the area and not all of it, since the button's text covers part of the
        // fill.
        EXPECT_GT (qvtest::countPixels (image, primary, palette[Role::orange], 20), primary.getWidth() * primary.getHeight() / 2)
            << "the first button is accent-filled";
        const auto second = alert->alertButtons()[1]->getBoundsInParent();
        EXPECT_EQ (qvtest::countPixels (image, second, palette[Role::orange], 20), 0);
        alert->exitModalState (0);
        qvtest::pumpMessagesUntil ([&] { return alert == nullptr; }, 10s);
    }
}

namespace
{
// A workbench window with fake services, for opening the diagnostics dialog and pressing its
// buttons.
struct DiagnosticsWindow
{
    explicit DiagnosticsWindow (Theme theme)
    {
        qvtest::useShellDisplay();
        // The window is handed `theme` while light is installed, so a dark dialog shows that the
        // window installed the theme itself.
        installTheme (Theme::light);
        window = std::make_unique<marrowick::App::Window> (theme, fake.services());
        window->setVisible (true);
        qvtest::pumpMessagesUntil ([this] { return window->isShowing(); }, 10s);
    }
    ~DiagnosticsWindow()
    {
        // A test that stops at a failed ASSERT leaves its alert up. It is ended here, and the
        // messages are pumped so that its closing is handled while the window still exists.
        if (auto* alert = qvtest::currentModalAlert())
            alert->exitModalState (0);
        qvtest::pumpMessagesFor (50ms);
        window.reset();
        installTheme (Theme::light);
    }

    // Asks for the report and waits until its alert (built in the background job) is up.
    juce::AlertWindow* open (bool paths)
    {
        window->getWorkbench()->showDiagnostics (paths);
        return waitForAlert();
    }
    juce::AlertWindow* waitForAlert()
    {
        // Exactly one job has to be waiting: the report. It runs here on the test's thread, and
        // the pump below then lets the alert come up.
        EXPECT_EQ (fake.runPending(), 1);
        juce::AlertWindow* alert = nullptr;
        // The predicate stores what it finds, so `alert` stays null if none appears in time;
        // callers check for that.
        qvtest::pumpMessagesUntil ([&] { return (alert = qvtest::currentModalAlert()) != nullptr && alert->isShowing(); }, 10s);
        return alert;
    }
    // `index` counts the buttons in the order they were added. The wait ends even when the press
    // leads to another report, because that report's job stays in `fake.pending` until
    // waitForAlert runs it.
    static void press (juce::AlertWindow& alert, int index)
    {
        dynamic_cast<StyledAlert&> (alert).alertButtons()[index]->triggerClick();
        qvtest::pumpMessagesUntil ([] { return qvtest::currentModalAlert() == nullptr; }, 10s);
    }

    // Declared before `window` and so destroyed after it: the services given to the window point
    // into this object.
    qvtest::FakeWorkbenchServices fake;
    std::unique_ptr<marrowick::App::Window> window;
};

juce::StringArray buttonTexts (juce::AlertWindow& alert)
{
    juce::StringArray texts;
    for (auto* button : dynamic_cast<StyledAlert&> (alert).alertButtons())
        texts.add (button->getButtonText());
    return texts;
}
} // namespace

TEST (DiagnosticsDialog, SafeReportCopiesWholeAndLeadsToThePrivateOneAndBack)
{
    DiagnosticsWindow w (Theme::light);
    // A failure code longer than an alert can show: the copy still holds all of the report.
    marrowick::SessionView view;
    // 20 characters repeated 150 times make 3000, well over the 2048 asserted below.
    view.failureCode = juce::String::repeatedString ("ENGINE_START_FAILED_", 150);
    w.window->getWorkbench()->sessionViewChanged (view);
    // Built from the same view in the safe form (false), so the clipboard can be compared as a
    // whole and a shortened copy would fail.
    const auto expected = marrowick::diagnosticsReport (false, view, marrowick::buildRevision);
    ASSERT_GT (expected.length(), 2048);

    auto* safe = w.open (false);
    ASSERT_NE (safe, nullptr);
    EXPECT_EQ (safe->getName(), "QUORVANE Diagnostics");
    EXPECT_EQ (buttonTexts (*safe), juce::StringArray ({ "Copy safe report", "Show local paths", "Close" }));
    w.press (*safe, 0);
    EXPECT_EQ (w.fake.copies, 1);
    EXPECT_EQ (w.fake.clipboard, expected);
    EXPECT_FALSE (w.fake.clipboard.contains (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName()));

    // Copying closed the dialog, so it is opened again for the next button.
    safe = w.open (false);
    ASSERT_NE (safe, nullptr);
    w.press (*safe, 1); // "Show local paths"
    // Not `open`: the press has already queued the private report, and a second request would make
    // two jobs.
    auto* priv = w.waitForAlert();
    ASSERT_NE (priv, nullptr);
    EXPECT_EQ (priv->getName(), "Diagnostics - local paths (private)");
    EXPECT_EQ (buttonTexts (*priv), juce::StringArray ({ "Back", "Close" }));
    w.press (*priv, 0); // "Back"
    auto* back = w.waitForAlert();
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getName(), "QUORVANE Diagnostics");
    w.press (*back, 2); // "Close"
    // Close queues no further report, and the copy count still stands at one from the first press.
    EXPECT_TRUE (w.fake.pending.empty());
    EXPECT_EQ (w.fake.copies, 1);
}

TEST (DiagnosticsDialog, BothFormsInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        DiagnosticsWindow w (theme);
        marrowick::SessionView view;
        view.connected = true;
        w.window->getWorkbench()->sessionViewChanged (view);
        for (bool paths : { false, true })
        {
            auto* alert = w.open (paths);
            ASSERT_NE (alert, nullptr);
            const auto image = alert->createComponentSnapshot (alert->getLocalBounds());
            qvtest::saveScreenshot (image, juce::String ("diagnostics-") + (paths ? "private-" : "safe-") + themeName (theme));
            EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (8, image.getHeight() / 2), colour (Role::popup)));
            // The last button is "Close" in both forms: index 2 of three in the safe one, index 1
            // of two in the private one.
            w.press (*alert, buttonTexts (*alert).size() - 1);
        }
    }
}
