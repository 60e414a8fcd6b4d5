#pragma once

#include "app/QuitGuard.h"
#include "visual/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick
{
class Workbench;
struct WorkbenchServices;

// The program's entry into the application framework: refuses the verification switches, opens
// the one main window with the workbench, guards quitting while session changes are unsaved.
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
    void openMainWindow (visual::Theme theme);

    std::unique_ptr<Window> mainWindow;
    QuitGuard quitGuard;
    // Reads the saved appearance before the window opens, away from the message thread.
    juce::ThreadPool startupReader { 1 };
};

// The main window: the native title bar, the paper background, the workbench as owned content.
class App::Window final : public juce::DocumentWindow
{
public:
    Window (visual::Theme theme, WorkbenchServices services);
    ~Window() override;

    Workbench* getWorkbench() const { return workbench; }
    // The window's tooltips, drawn in the workbench's look.
    juce::TooltipWindow& tooltips() { return *tooltipWindow; }

    void closeButtonPressed() override;
    void visibilityChanged() override;

private:
    Workbench* workbench = nullptr;
    // Without one the framework shows no tooltip at all. It uses the workbench's look, so it goes
    // before the workbench does.
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
};

inline constexpr const char* unsavedSessionTitle = "Unsaved session changes";
inline constexpr const char* unsavedSessionMessage =
    "Some session changes could not be saved. Stay open and restore access to your original state folder. "
    "Closing now may lose changes held only in memory.";
} // namespace marrowick
