#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace marrowick::platform
{
// One run of another program, started with an environment built for it alone: this program's own
// environment is never changed, so starting a program is safe while other threads run.
struct ChildProgramRequest
{
    std::vector<std::string> arguments;                 // arguments[0] is the executable's full path
    std::map<std::string, std::string> environment;     // the child's complete environment
    juce::File workingDirectory;                        // empty: this program's current folder
    size_t outputLimit = 16384;                         // bytes of standard output kept
    std::chrono::milliseconds deadline { 30000 };       // the child is killed when it runs longer
    std::function<bool()> shouldStop;                   // asked while the child runs; true kills it
};

struct ChildProgramResult
{
    bool started = false;
    bool finished = false;        // ended by itself before the deadline and before a stop
    bool outputTruncated = false; // wrote more than the limit (the rest was read and dropped)
    int exitCode = -1;            // 128 + signal when a signal ended it
    std::string output;           // standard output, up to the limit
};

// Runs the program to its end (or its deadline, or until asked to stop), reading its standard output while it runs so a
// full pipe never stalls it. Standard input is empty; standard error is dropped.
ChildProgramResult runChildProgram (const ChildProgramRequest& request);

// This program's environment as a map, to copy and extend for a child.
std::map<std::string, std::string> currentEnvironment();
} // namespace marrowick::platform
