/*
 * Runs one small file through its whole life in a folder and folds the success of the steps into
 * one answer.
 */
#include "platform/ProbeFile.h"

#include "platform/FileFaults.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace marrowick::platform
{
bool writeProbeFile (const juce::File& folder, const juce::String& name)
{
    if (name.isEmpty() || name.containsChar ('/') || name == "." || name == "..")
        return false;
    const auto path = folder.getChildFile (name).getFullPathName();
    const int fd = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const char byte = 0;
    // Stays -1 when a fault is injected, so the probe fails yet is still closed and removed.
    ssize_t written = -1;
    if (! takeInjectedFault (FileStep::probe))
    {
        do
            written = ::write (fd, &byte, 1);
        while (written < 0 && errno == EINTR);
    }
    bool ok = written == 1 && ::fsync (fd) == 0;
    // The call stands before ok so that it runs even after an earlier failure.
    ok = ::close (fd) == 0 && ok;
    // The probe is removed whatever happened above: it must never stay behind.
    ok = ::unlink (path.toRawUTF8()) == 0 && ok;
    return ok && ::access (path.toRawUTF8(), F_OK) != 0;
}
} // namespace marrowick::platform
