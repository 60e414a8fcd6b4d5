#pragma once

#include "platform/ProcessId.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <vector>

namespace marrowick::platform
{
struct ProcessEntry
{
    ProcessId pid;
    juce::String name;  // the executable's file name (the kernel's short name when the image is unreadable)
};

// A snapshot of the running processes; `status` fails (with the reason) when the list could not be
// read to its end, and `processes` then holds what was read.
struct [[nodiscard]] ProcessSnapshot
{
    std::vector<ProcessEntry> processes;
    juce::Result status = juce::Result::ok();
};

ProcessSnapshot listProcesses();

enum class ProcessState
{
    running,
    gone,        // no such process, or only its exit status is left (a zombie)
    unknown      // the system did not say
};

ProcessState processState (ProcessId pid);

// The full path of the process's executable, or empty when it cannot be read (gone, or not ours).
juce::String processImagePath (ProcessId pid);

// Waits until the process has ended or the time is up; true when it ended. A child of this process
// is reaped (its exit code stored in *exitCode when given; a signal gives 128 + signal).
bool waitForProcessExit (ProcessId pid, std::chrono::milliseconds timeout, int* exitCode = nullptr);
} // namespace marrowick::platform
