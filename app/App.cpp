#include "app/App.h"

#include "ProductVersion.h"

namespace marrowick
{
App::App() = default;
App::~App() = default;

const juce::String App::getApplicationName() { return productName; }
const juce::String App::getApplicationVersion() { return productVersion; }

void App::initialise (const juce::String&)
{
    mainWindow = std::make_unique<Window>();
    mainWindow->setVisible (true);
}

void App::shutdown()
{
    auto window = std::move (mainWindow);
    window.reset();
}

void App::systemRequestedQuit() { quit(); }

App::Window::Window()
    : juce::DocumentWindow (juce::String (productName) + " " + productVersion, juce::Colour (0xff15171a), juce::DocumentWindow::allButtons, true)
{
    setUsingNativeTitleBar (true);
    setResizable (true, true);
    setResizeLimits (1280, 800, 3840, 2160);
    centreWithSize (1440, 900);
}

void App::Window::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}
} // namespace marrowick
