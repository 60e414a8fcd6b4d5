#pragma once

#include "braxel/Workbench.h"

#include <functional>
#include <vector>

namespace qvtest
{
// Workbench services a test answers: no session, no start-up facts (no folder is known), a clock
// the test sets, background jobs that wait until the test runs them, a clipboard the test reads,
// the program's own Diagnostics report and preferences file, and the plain parts.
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
} // namespace qvtest
