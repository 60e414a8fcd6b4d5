#pragma once

#include "app/Workbench.h"
#include "support/DisplayServer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace qvtest
{
// One Xvfb with openbox for this test process and the framework started on it; made on first use
// and ended when the process ends.
void useShellDisplay();

// Workbench services a test answers: no session, a clock the test sets, background jobs that wait
// until the test runs them, and a clipboard the test reads.
struct FakeWorkbenchServices
{
    marrowick::WorkbenchServices services();
    // Runs the background jobs queued so far, in order; returns how many ran.
    int runPending();

    double now = 0.0;
    bool reducedMotion = true;
    juce::String clipboard;
    int copies = 0;
    std::vector<std::function<void()>> pending;
};

// The alert window modal at the top, or nullptr.
juce::AlertWindow* currentModalAlert();
} // namespace qvtest
