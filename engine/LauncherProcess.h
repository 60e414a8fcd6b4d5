#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace marrowick
{
// The engine's launcher while it runs: started with an environment built for it alone (this
// program's own environment is never changed) and its standard output read as it arrives, so a
// talkative launcher never stalls on a full pipe. The platform's child-program runner waits to the
// end on its own; the engine start must also stop waiting on a cancel, so it drives the launcher here.
// The destructor kills a launcher that is still running and reaps it.
class LauncherProcess
{
public:
    LauncherProcess() = default;
    ~LauncherProcess();
    LauncherProcess (const LauncherProcess&) = delete;
    LauncherProcess& operator= (const LauncherProcess&) = delete;

    // arguments[0] is the program's full path. Standard input is empty, standard error dropped.
    bool start (const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
                const juce::File& workingDirectory);

    // Reads what the launcher wrote and waits at most `wait` for it to end; true once it has ended.
    bool waitForExit (std::chrono::milliseconds wait);
    void kill();

    int exitCode() const { return code; }              // 128 + signal when a signal ended it
    const std::string& output() const { return text; } // at most `outputLimit` bytes
    bool outputOverflowed() const { return overflowed; }
    pid_t pid() const { return processId; }

    size_t outputLimit = 65540;

private:
    void drain();

    pid_t processId = -1;
    int outputFd = -1;
    bool ended = false;
    int code = -1;
    std::string text;
    bool overflowed = false;
};
} // namespace marrowick
