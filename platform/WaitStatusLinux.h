#pragma once

namespace marrowick::platform
{
// For the Linux forms only: the exit code in a waitpid status: the program's own code,
// 128 + signal when a signal ended it, else -1.
int exitCodeFromWaitStatus (int waitStatus);
} // namespace marrowick::platform
