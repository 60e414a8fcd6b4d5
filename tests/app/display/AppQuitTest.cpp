/*
 * Runs the application object inside the test process and checks when a request to close ends the
 * program and when it asks first. Each test builds a RunningApp, which starts the app on temporary
 * folders, waits until its window shows and the start-up cover is gone, and clears leftover alerts
 * before shutting down. The tests then ask to quit through the window or the application object.
 * They read the outcome from two process-wide places, the message manager's stop flag and the
 * alerts on the desktop.
 */
#include "FakeWorkbenchServices.h"
#include "visual/display/ShellDisplay.h"

#include "app/App.h"
#include "support/MessagePump.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "visual/Palette.h"
#include "visual/StyledAlert.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{
// The application object run in this process as the framework would run it, on folders of the
// test's own, its engine never found (no launcher, an empty per-user folder).
struct RunningApp
{
    RunningApp()
    {
        qvtest::useShellDisplay();
        app = std::make_unique<marrowick::App>();
        app->initialise ({});
        // The condition stores the window as it polls, so a timeout leaves it null. A constructor
        // cannot use ASSERT macros, which is why each test checks the pointer first.
        qvtest::pumpMessagesUntil ([this] { return (window = findWindow()) != nullptr && window->isShowing(); }, 20s);
        // The session settles (no engine) and the cover gives way before the test acts.
        qvtest::pumpMessagesUntil ([this] { return window != nullptr && ! window->getWorkbench()->startupSurface().isVisible(); }, 60s);
    }
    ~RunningApp()
    {
        // Modal callbacks are delivered through the message loop, so each dismissal is pumped
        // before the next look; a loop without the pump would starve them.
        while (auto* alert = qvtest::currentModalAlert())
        {
            alert->exitModalState (0);
            qvtest::pumpMessagesFor (20ms);
        }
        app->shutdown();
        app.reset();
        marrowick::visual::installTheme (marrowick::visual::Theme::light);
    }

    static marrowick::App::Window* findWindow()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* w = dynamic_cast<marrowick::App::Window*> (desktop.getComponent (i)))
                return w;
        return nullptr;
    }

    // Changes one flag on a copy of the view now shown, so the rest of the settled state stays as
    // it was.
    void holdUnsavedChanges()
    {
        marrowick::SessionView view = window->getWorkbench()->sessionView();
        view.unsavedChanges = true;
        window->getWorkbench()->applySessionView (view);
    }

    // Counts every StyledAlert on the desktop, modal or not, so a second dialog hidden behind the
    // first is noticed.
    static int openAlerts()
    {
        int count = 0;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (dynamic_cast<marrowick::visual::StyledAlert*> (desktop.getComponent (i)) != nullptr)
                ++count;
        return count;
    }

    static bool quitRequested() { return juce::MessageManager::getInstance()->hasStopMessageBeenSent(); }

    // The index follows the alert's button order: 0 "Stay open", 1 "Close anyway", 2 "Cancel".
    // triggerClick only posts the click, so messages are pumped until the alerts are gone. A
    // failed ASSERT here leaves this helper, not the calling test.
    static void press (int index)
    {
        auto* alert = dynamic_cast<marrowick::visual::StyledAlert*> (qvtest::currentModalAlert());
        ASSERT_NE (alert, nullptr);
        alert->alertButtons()[index]->triggerClick();
        qvtest::pumpMessagesUntil ([] { return openAlerts() == 0; }, 10s);
    }

    // Declared before the overrides that build paths from it, and before the app. Members are
    // destroyed in reverse order, so the folder outlives both.
    qvtest::TempDir temp;
    qvtest::ScopedEnvironment state { "MW_CLIENT_STATE_DIR", (temp / "state").getFullPathName().toRawUTF8() };
    qvtest::ScopedEnvironment local { "LOCALAPPDATA", (temp / "local").getFullPathName().toRawUTF8() };
    qvtest::ScopedEnvironment registry { "MW_REGISTRY_FILE", (temp / "registry.json").getFullPathName().toRawUTF8() };
    qvtest::ScopedEnvironment launcher { "MW_LAUNCHER_PATH", nullptr };
    std::unique_ptr<marrowick::App> app;
    marrowick::App::Window* window = nullptr;
};
} // namespace

TEST (AppQuit, WithoutUnsavedChangesTheCloseButtonQuitsAtOnce)
{
    RunningApp a;
    ASSERT_NE (a.window, nullptr);
    EXPECT_EQ (a.window->getName(), "QUORVANE 1.0.5");
    // No messages are pumped before the checks, so the stop flag has to be set by the time this
    // call returns.
    a.window->closeButtonPressed();
    EXPECT_TRUE (RunningApp::quitRequested());
    EXPECT_EQ (RunningApp::openAlerts(), 0);
}

TEST (AppQuit, UnsavedChangesAskOnceAndStayOpenKeepsTheProgram)
{
    RunningApp a;
    ASSERT_NE (a.window, nullptr);
    a.holdUnsavedChanges();
    // The second round also shows that an earlier refusal does not keep the next close from asking
    // again.
    for (int keepOpen : { 0, 2 }) // "Stay open", then "Cancel"
    {
        a.window->closeButtonPressed();
        a.window->closeButtonPressed();
        qvtest::pumpMessagesFor (100ms);
        EXPECT_EQ (RunningApp::openAlerts(), 1) << "one dialog however often close is pressed";
        auto* alert = qvtest::currentModalAlert();
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getName(), "Unsaved session changes");
        a.press (keepOpen);
        EXPECT_FALSE (RunningApp::quitRequested());
    }
}

TEST (AppQuit, CloseAnywayQuitsAndIsNotAskedAgain)
{
    RunningApp a;
    ASSERT_NE (a.window, nullptr);
    a.holdUnsavedChanges();
    a.app->systemRequestedQuit();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([] { return RunningApp::openAlerts() == 1; }, 10s));
    a.press (1); // "Close anyway"
    EXPECT_TRUE (RunningApp::quitRequested());
    // The test never takes the unsaved flag back, so the answer already given is what has to keep
    // a second dialog away.
    a.app->systemRequestedQuit();
    EXPECT_EQ (RunningApp::openAlerts(), 0);
}
