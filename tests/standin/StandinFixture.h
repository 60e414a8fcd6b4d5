#pragma once

#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace qvtest
{
inline std::string standinProgram (const char* name)
{
    return std::string (QV_BINARY_DIR) + "/standin/" + name;
}

// Runs make-installation; the exit code is returned, the output goes to `output` when given.
inline int makeInstallation (const std::vector<std::string>& arguments, std::string* output = nullptr)
{
    std::vector<std::string> command { standinProgram ("make-installation") };
    command.insert (command.end(), arguments.begin(), arguments.end());
    int exitCode = -1;
    auto text = runAndCapture (command, &exitCode);
    if (output != nullptr)
        *output = text;
    return exitCode;
}
} // namespace qvtest
