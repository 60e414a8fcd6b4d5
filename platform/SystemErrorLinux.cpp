#include "platform/SystemErrorLinux.h"

#include <cerrno>
#include <cstring>

namespace marrowick::platform
{
juce::String systemErrorText (int errorNumber)
{
    // The GNU strerror_r: thread-safe, and it answers a text for every number.
    char buffer[256];
    return juce::String::fromUTF8 (::strerror_r (errorNumber, buffer, sizeof (buffer)));
}

juce::Result systemFailure (const char* context)
{
    // A step that failed without a system error (a file that changed while it was read) reads as
    // an input/output error rather than as "Success".
    const auto text = systemErrorText (errno != 0 ? errno : EIO);
    return juce::Result::fail (context == nullptr ? text : juce::String::fromUTF8 (context) + ": " + text);
}
int errorNumberOf (FileFault fault)
{
    switch (fault)
    {
        case FileFault::ioError:      return EIO;
        case FileFault::diskFull:     return ENOSPC;
        case FileFault::accessDenied: return EACCES;
        case FileFault::notFound:     return ENOENT;
        case FileFault::otherVolume:  return EXDEV;
        case FileFault::notPermitted: return EPERM;
        case FileFault::notSupported: return ENOTSUP;
    }
    return EIO;
}

bool injectedFault (FileStep step)
{
    const auto fault = takeInjectedFault (step);
    if (! fault)
        return false;
    errno = errorNumberOf (*fault);
    return true;
}
} // namespace marrowick::platform
