/*
 * Checks the Diagnostics dialog in a real application window whose services are faked, so the test
 * decides when background work runs and can read the clipboard. A request for the report only
 * queues a job; waitForAlert runs that job and pumps messages until the alert it leads to is up.
 * Pressing a button may queue the next job, so following a button to another dialog takes a press
 * and then another waitForAlert. One test walks through the buttons and the copied text, the other
 * takes pictures of both forms in both themes.
 */
#include "FakeWorkbenchServices.h"
#include "visual/VisualTestSupport.h"
#include "visual/display/ShellDisplay.h"

#include "BuildRevision.h"
#include "app/App.h"
#include "app/Diagnostics.h"
#include "support/MessagePump.h"
#include "visual/Palette.h"
#include "visual/StyledAlert.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace marrowick::visual;

namespace
{
const char* themeName (Theme theme) { return theme == Theme::dark ? "dark" : "light"; }

struct DiagnosticsWindow
{
    explicit DiagnosticsWindow (Theme theme)
    {
        qvtest::useShellDisplay();
        // The light theme is installed first whatever was asked for, so a dark dialog can only
        // come from the theme handed to the window.
        installTheme (Theme::light);
        window = std::make_unique<marrowick::App::Window> (theme, fake.services());
        window->setVisible (true);
        qvtest::pumpMessagesUntil ([this] { return window->isShowing(); }, 10s);
    }
    ~DiagnosticsWindow()
    {
        if (auto* alert = qvtest::currentModalAlert())
            alert->exitModalState (0);
        qvtest::pumpMessagesFor (50ms);
        // The window goes while the fake still exists, because the service callbacks it was given
        // point into the fake.
        window.reset();
        installTheme (Theme::light);
    }

    // Asks for the report and waits until its alert (built in the background job) is up.
    juce::AlertWindow* open (bool paths)
    {
        window->getWorkbench()->showDiagnostics (paths);
        return waitForAlert();
    }
    // Exactly one job must be waiting: none means the request was lost, two that it was made
    // twice. The result is null if no modal alert came up in time, so callers assert it before
    // use.
    juce::AlertWindow* waitForAlert()
    {
        EXPECT_EQ (fake.runPending(), 1);
        juce::AlertWindow* alert = nullptr;
        qvtest::pumpMessagesUntil ([&] { return (alert = qvtest::currentModalAlert()) != nullptr && alert->isShowing(); }, 10s);
        return alert;
    }
    // Waiting for no modal alert at all works even when the button leads to another dialog, since
    // that one is not built until waitForAlert runs its job.
    static void press (juce::AlertWindow& alert, int index)
    {
        dynamic_cast<StyledAlert&> (alert).alertButtons()[index]->triggerClick();
        qvtest::pumpMessagesUntil ([] { return qvtest::currentModalAlert() == nullptr; }, 10s);
    }

    qvtest::FakeWorkbenchServices fake;
    std::unique_ptr<marrowick::App::Window> window;
};

// The cast to a reference throws std::bad_cast if the alert is not a StyledAlert, which fails the
// test.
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
    // 20 characters repeated 150 times make 3000, which alone takes the report past the 2048
    // asserted below.
    view.failureCode = juce::String::repeatedString ("ENGINE_START_FAILED_", 150);
    w.window->getWorkbench()->applySessionView (view);
    // Built by the same function and revision as the fake's report service, so the clipboard can
    // be compared whole.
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

    safe = w.open (false);
    ASSERT_NE (safe, nullptr);
    w.press (*safe, 1); // "Show local paths"
    auto* priv = w.waitForAlert();
    ASSERT_NE (priv, nullptr);
    EXPECT_EQ (priv->getName(), "Diagnostics - local paths (private)");
    EXPECT_EQ (buttonTexts (*priv), juce::StringArray ({ "Back", "Close" }));
    w.press (*priv, 0); // "Back"
    auto* back = w.waitForAlert();
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getName(), "QUORVANE Diagnostics");
    w.press (*back, 2); // "Close"
    // "Close" must queue nothing more, and the walk through the other buttons must not have copied
    // again.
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
        w.window->getWorkbench()->applySessionView (view);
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
