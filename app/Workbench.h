#pragma once

#include "braxel/workbench/StartupOverlayTiming.h"
#include "session/SessionController.h"
#include "visual/StartupSurface.h"
#include "visual/Style.h"
#include "visual/Theme.h"

#include <functional>
#include <memory>

namespace marrowick
{
// What the workbench takes from outside, so tests can answer for the session, the clipboard,
// the background thread and the desktop.
struct WorkbenchServices
{
    std::function<std::unique_ptr<SessionController> (SessionController::Listener)> makeSession;
    // Runs file work away from the message thread; results come back through the message queue.
    std::function<void (std::function<void()>)> runInBackground;
    std::function<void (const juce::String&)> copyToClipboard;
    std::function<bool()> reducedMotion;
    // Milliseconds of a monotonic clock.
    std::function<double()> clock;

    // The real session on this machine's engine setup, one background thread, the system clipboard.
    static WorkbenchServices forProcess();
};

// The main window's content: for now the start-up cover over an empty page, driven by the real
// session until the session reports the workspace ready. It keeps the latest session view,
// switches the appearance and shows the Diagnostics dialog.
class Workbench : public juce::Component, private juce::Timer
{
public:
    Workbench (visual::Theme initialTheme, WorkbenchServices services);
    ~Workbench() override;

    const SessionView& sessionView() const { return view; }
    StartupSurface& startupSurface() { return startup; }
    visual::Style& style() { return lookAndFeel; }

    // Switches the running program to `theme` and, when asked, saves the choice in the background.
    void applyAppearance (visual::Theme theme, bool persist);

    // Builds the report away from the message thread and then shows it in a styled alert.
    void showDiagnostics (bool showLocalPaths);

    // Applies one session view as the session's listener does (also for tests).
    void sessionViewChanged (const SessionView& newView);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback() override;
    void showDiagnosticsReport (const juce::String& report, bool showLocalPaths);

    visual::Style lookAndFeel;
    WorkbenchServices services;
    StartupSurface startup;
    SessionView view;
    StartupOverlayClock overlay;
    bool overlayFocusAsked = false;
    std::unique_ptr<SessionController> session;
};
} // namespace marrowick
