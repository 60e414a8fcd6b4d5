#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick
{
// The program's entry into the application framework: one main window, quit on request.
class App final : public juce::JUCEApplication
{
public:
    class Window;

    App();
    ~App() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

private:
    std::unique_ptr<Window> mainWindow;
};

class App::Window final : public juce::DocumentWindow
{
public:
    Window();
    void closeButtonPressed() override;
};
} // namespace marrowick
