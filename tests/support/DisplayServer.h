#pragma once

#include "support/ChildProcess.h"

#include <memory>
#include <string>

namespace qvtest
{
// Xvfb on a free display with openbox as its window manager, for tests that open real windows.
// The constructor sets DISPLAY for this process; the destructor stops both by process id.
class DisplayServer
{
public:
    DisplayServer();
    ~DisplayServer();

    const std::string& display() const { return name; }
    // The window manager's client list, one line per window: id, desktop, WM_CLASS, host, title
    // (wmctrl -lx; JUCE writes its title as UTF8 WM_NAME, which wmctrl does not show, so match the class).
    std::string listWindows() const;
    // The id of the first window whose line contains `match`, or empty.
    std::string findWindow (const std::string& match) const;
    // The window's title (WM_NAME) as the X server holds it.
    std::string windowTitle (const std::string& windowId) const;
    // Asks the window manager to close the window, as the user's close button would.
    bool closeWindow (const std::string& windowId) const;

private:
    void releaseClaim();

    std::string name;
    int claimFd = -1;
    std::unique_ptr<ChildProcess> xvfb;
    std::unique_ptr<ChildProcess> windowManager;
};
} // namespace qvtest
