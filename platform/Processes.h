#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <sys/types.h>
#include <vector>

namespace marrowick::platform
{
struct ProcessEntry
{
    pid_t pid = 0;
    juce::String name;  // the executable's file name (the kernel's short name when the image is unreadable)
};

// A snapshot of the running processes. `complete` is false when the list could not be read to its end.
std::vector<ProcessEntry> listProcesses (bool& complete);

enum class ProcessState
{
    running,
    gone,        // no such process, or only its exit status is left (a zombie)
    unknown      // the system did not say
};

ProcessState processState (pid_t pid);

// The full path of the process's executable, or empty when it cannot be read (gone, or not ours).
juce::String processImagePath (pid_t pid);

// Waits until the process has ended or the time is up; true when it ended. A child of this process
// is reaped (its exit code stored in *exitCode when given; a signal gives 128 + signal).
bool waitForProcessExit (pid_t pid, std::chrono::milliseconds timeout, int* exitCode = nullptr);

// The exit code in a waitpid status: the program's own code, 128 + signal when a signal ended it,
// else -1.
int exitCodeFromWaitStatus (int status);
} // namespace marrowick::platform
