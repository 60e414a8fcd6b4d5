#pragma once

#include "braxel/workbench/WorkbenchState.h"
#include "session/SessionController.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace marrowick
{
// What the workbench learns from the disk before its session starts: the folders, whether this
// is a new installation and the quick-start marker.
struct WorkbenchStartupFacts
{
    juce::File stateFolder, labRoot;
    QuickStartFlags quickStart;
};

// Reads the facts from this machine's state folder and LAB root. File work: never on the message
// thread.
WorkbenchStartupFacts readWorkbenchStartupFacts();

// What the workbench's controller takes from outside: the session, the background thread, the
// clock and the start-up facts.
struct WorkbenchControllerServices
{
    // The session, created last with the first-run flag.
    std::function<std::unique_ptr<SessionController> (SessionController::Listener, bool firstRun)> makeSession;
    // Runs file work away from the message thread; results come back through the message queue.
    std::function<void (std::function<void()>)> runInBackground;
    // Milliseconds of a monotonic clock.
    std::function<double()> clock;
    // File work, run through runInBackground. Without it nothing is read: no folder is known.
    std::function<WorkbenchStartupFacts()> readStartupFacts;
};
} // namespace marrowick
