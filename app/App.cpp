/*
 * Starts the program, holds its main window and decides when it may end. Start-up stops early on a
 * verification switch or a missing display; otherwise it reads the saved theme on a worker thread
 * and builds the window back on the message thread. The close button and the desktop's quit
 * request both go through systemRequestedQuit, where the quit guard may put a question first.
 * Window owns the workbench and takes it down in a fixed order.
 */
#include "app/App.h"

#include "ProductVersion.h"
#include "app/CommandLine.h"
#include "app/ProcessWorkbenchServices.h"
#include "app/UiPreferences.h"
#include "braxel/Workbench.h"
#include "visual/DesktopAppearance.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"
#include "visual/StyledAlert.h"

#include <iostream>

namespace marrowick
{
App::App() = default;
App::~App() = default;

const juce::String App::getApplicationName() { return productName; }
const juce::String App::getApplicationVersion() { return productVersion; }

void App::initialise (const juce::String& commandLine)
{
    if (holdsVerificationSwitch (commandLine))
    {
        // quit() only asks the message loop to end, so without the return start-up would go on to
        // open the window.
        setApplicationReturnValue (2);
        quit();
        return;
    }
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::cerr << productName << " cannot open its window: no graphical display could be reached"
                  << " (DISPLAY is \"" << juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}) << "\")." << std::endl;
        setApplicationReturnValue (1);
        quit();
        return;
    }
    visual::useProgramFacesByDefault();
    // The app is looked up inside the message rather than captured, so a message that runs when no
    // App exists does nothing.
    startupReader.addJob ([] {
        const auto theme = readUiPreferences();
        juce::MessageManager::callAsync ([theme] {
            if (auto* app = dynamic_cast<App*> (juce::JUCEApplicationBase::getInstance()))
                app->openMainWindow (theme);
        });
    });
}

void App::openMainWindow (visual::Theme theme)
{
    auto window = std::make_unique<Window> (theme, processWorkbenchServices());
    mainWindow = std::move (window);
    mainWindow->setVisible (true);
}

void App::shutdown()
{
    // Emptying the member first means a quit request arriving during the window's destruction
    // finds no window and reads no half-destroyed workbench.
    auto window = std::move (mainWindow);
    window.reset();
}

void App::systemRequestedQuit()
{
    // Without a window or workbench there is nothing unsaved to ask about, so the program quits at
    // once.
    auto* workbench = mainWindow != nullptr ? mainWindow->getWorkbench() : nullptr;
    switch (quitGuard.requestQuit (workbench != nullptr && workbench->sessionView().unsavedChanges))
    {
        case QuitGuard::Answer::quitNow:
            quit();
            return;
        case QuitGuard::Answer::alreadyAsking:
            return;
        case QuitGuard::Answer::askUser:
            break;
    }
    const auto options = juce::MessageBoxOptions()
                             .withTitle (unsavedSessionTitle)
                             .withMessage (unsavedSessionMessage)
                             .withButton ("Stay open")
                             .withButton ("Close anyway")
                             .withButton ("Cancel")
                             .withAssociatedComponent (mainWindow.get());
    // The answer comes after this method has returned; until then the guard meets further requests
    // with alreadyAsking. Result 2 quits, while any other leaves the program running and lets a
    // later request ask again.
    visual::showStyledAlert (options, [] (int result) {
        if (auto* app = dynamic_cast<App*> (juce::JUCEApplicationBase::getInstance()))
            if (app->quitGuard.dialogClosed (result))
                app->quit();
    });
}

App::Window::Window (visual::Theme theme, WorkbenchServices services)
    : juce::DocumentWindow (juce::String (productName) + " " + productVersion, visual::colour (visual::Role::paper),
                            juce::DocumentWindow::allButtons, true)
{
    setUsingNativeTitleBar (true);
    // Making the window resizable recreates its native window; done before the content comes, the
    // window that appears on screen is the one that stays.
    setResizable (true, true);
    setResizeLimits (1280, 800, 3840, 2160);
    workbench = new Workbench (theme, std::move (services));
    // The window owns the workbench from here on, and the raw pointer is only a view of it. The
    // size taken from the content is replaced by centreWithSize below.
    setContentOwned (workbench, true);
    tooltipWindow = std::make_unique<juce::TooltipWindow> (nullptr, 700);
    tooltipWindow->setLookAndFeel (&workbench->style());
    setBackgroundColour (visual::colour (visual::Role::paper));
    centreWithSize (1440, 900);
    if (auto* peer = getPeer())
        setDarkTitleBar (peer->getNativeHandle(), visual::currentTheme() == visual::Theme::dark);
}

App::Window::~Window()
{
    tooltipWindow.reset();
    // This deletes the owned workbench, after which a pointer from getWorkbench must no longer be
    // used.
    clearContentComponent();
}

void App::Window::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}

void App::Window::visibilityChanged()
{
    juce::DocumentWindow::visibilityChanged();
    if (isVisible())
        if (auto* peer = getPeer())
            setDarkTitleBar (peer->getNativeHandle(), visual::currentTheme() == visual::Theme::dark);
}
} // namespace marrowick
