#pragma once

#include <string>
#include <vector>

namespace marrowick::standin
{
// The stand-in launcher: "start --client <id>". Checks its environment (every variable a client sets
// or removes for it, a run folder outside the installation, settings relocated for it), takes the start-up lock,
// reuses the running engine of this installation or starts runtime/python.exe detached, waits until it
// listens and has published its discovery record, prints one JSON line and returns the exit code.
// Fault switches: launcherError=CODE (exit 1 with that code), launcherErrorExitZero=CODE,
// launcherExitWithoutError (exit 3, a reply without "error"), launcherProtocol=n, launcherNoJson,
// launcherLogLines (log lines before and a text line after the reply), launcherOversized (more than
// 16384 characters), launcherDiscovery=path, launcherHang (never exits), launcherDelayMs=n,
// launcherStartTimeoutMs=n (its own wait, default 45000), launcherLockWaitMs=n (default 20000).
int runLauncher (const std::vector<std::string>& arguments);
} // namespace marrowick::standin
