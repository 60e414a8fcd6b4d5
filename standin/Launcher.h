#pragma once

#include <string>
#include <vector>

namespace marrowick::standin
{
// The stand-in launcher: "start --client <id>". Checks its environment, takes the start-up lock,
// reuses the running engine of this installation or starts runtime/python.exe detached, waits until it
// listens and has published its discovery record, prints one JSON line and returns the exit code.
int runLauncher (const std::vector<std::string>& arguments);
} // namespace marrowick::standin
