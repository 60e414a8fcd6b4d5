#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace qvtest
{
// A program started by a test and stopped by its process id when the test ends.
class ChildProcess
{
public:
    struct Options
    {
        std::vector<std::string> arguments;            // argv[0] is the program path
        std::map<std::string, std::string> setEnv;     // added to (or replacing in) the test's environment
        std::vector<std::string> unsetEnv;
        std::string stdoutFile;                        // empty: inherit
        std::string stderrFile;                        // empty: inherit
        bool newProcessGroup = true;                   // so a stop also reaches the child's children
    };

    explicit ChildProcess (const Options& options);
    ~ChildProcess();                                   // stop() if still running
    ChildProcess (const ChildProcess&) = delete;
    ChildProcess& operator= (const ChildProcess&) = delete;

    pid_t pid() const { return processId; }
    bool running();
    // The exit code once the program ended within the time, or nothing. A signal gives 128 + signal.
    std::optional<int> waitFor (std::chrono::milliseconds timeout);
    void signal (int sig);
    // SIGTERM, so a server removes its lock files and sockets as it ends, then SIGKILL once the
    // grace time has passed; reaps the program either way.
    void stop (std::chrono::milliseconds grace = std::chrono::seconds (5));
    // SIGKILL at once, for a test that means to end the program abruptly.
    void kill();

private:
    pid_t processId = -1;
    std::optional<int> exitCode;
    bool groupLeader = true;
};

// Polls `condition` every 20 ms until it holds or the time is up.
template <typename Condition>
bool waitUntil (Condition condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        struct timespec ts { 0, 20 * 1000 * 1000 };
        ::nanosleep (&ts, nullptr);
    }
}

// Runs a command to its end and returns its standard output (empty when it failed to start).
std::string runAndCapture (const std::vector<std::string>& arguments, int* exitCode = nullptr);
} // namespace qvtest
