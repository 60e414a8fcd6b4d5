#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace marrowick::standin
{
// The operating-system services the stand-in programs need beyond files: starting the engine detached,
// looking at processes and the start-up lock shared with clients. Kept in one place so that the
// programs themselves call no system interface directly.

// LOCALAPPDATA, filled from XDG_DATA_HOME or ~/.local/share when unset (call before any thread).
juce::File localAppDataFolder();

// Starts a program in a session of its own, outliving its starter, with standard input empty and its
// output appended to `logFile`. The child's environment is this program's plus `extraEnvironment`.
// Returns the process id, or -1.
pid_t startDetached (const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& extraEnvironment, const juce::File& logFile);

bool processRunning (pid_t pid);
juce::String processImagePath (pid_t pid);
// Reaps a child that has ended; true with its exit code when it has.
bool childExited (pid_t pid, int& exitCode);
void killProcess (pid_t pid);

// The engine start-up lock shared with clients ("Local\Marrowick.Engine.Launcher" in the client's words).
class StartupLock
{
public:
    StartupLock();
    ~StartupLock();
    StartupLock (const StartupLock&) = delete;
    StartupLock& operator= (const StartupLock&) = delete;

    bool enter (std::chrono::milliseconds timeout);

private:
    struct Holder;
    std::unique_ptr<Holder> holder;
};

inline constexpr const char* startupLockName = "Local\\Marrowick.Engine.Launcher";

// Writes the text to a temporary file beside the target and moves it over the target in one step.
bool replaceFileAtomically (const juce::File& target, const std::string& text);
} // namespace marrowick::standin
