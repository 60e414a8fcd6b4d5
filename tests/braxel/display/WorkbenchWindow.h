#pragma once

#include "braxel/Workbench.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qvtest
{
// What the recording parts and the session's storage write down, in order, from any thread.
struct EventLog
{
    void add (const std::string& event);
    std::vector<std::string> events();
    // The position of the first event at or after `from`, or -1.
    int find (const std::string& event, int from = 0);

    std::mutex lock;
    std::vector<std::string> entries;
};

// Parts that say when they are built and when they go.
marrowick::WorkbenchParts recordingParts (std::shared_ptr<EventLog> log);

// A workbench in a window of its own on the test display, 1440 x 900 unless resized; the parts
// `services` leaves unset are the plain stand-ins (withPlainParts).
struct WorkbenchWindow
{
    WorkbenchWindow (marrowick::visual::Theme theme, marrowick::WorkbenchServices services);
    ~WorkbenchWindow();

    marrowick::Workbench& workbench() { return *bench; }
    // The window's picture, taken at the size last asked for.
    juce::Image snapshot();
    // Shows the workbench at this size, asking again until the window holds it.
    void setContentSize (int width, int height);
    // Destroys the workbench (and its window) now.
    void close();

    std::unique_ptr<juce::DocumentWindow> window;
    marrowick::Workbench* bench = nullptr;

private:
    // A window manager that is starting, or starting again, can hand the window a size of its own
    // for a moment; the size is asked for again until the window holds it.
    bool holdsItsSize();

    juce::Point<int> wanted;
};
} // namespace qvtest
