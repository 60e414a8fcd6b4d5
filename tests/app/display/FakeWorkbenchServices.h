#pragma once

#include "app/Workbench.h"

#include <functional>
#include <vector>

namespace qvtest
{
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
} // namespace qvtest
