#include "platform/NewFolder.h"

#include "platform/FileFaults.h"
#include "platform/SystemErrorLinux.h"

#include <cerrno>
#include <sys/stat.h>

namespace marrowick::platform
{
juce::Result createNewFolder (const juce::File& folder)
{
    if (folder.getFullPathName().isEmpty())
        return juce::Result::fail ("No folder was named.");
    if (const auto fault = takeInjectedFault (FileStep::createFolder))
    {
        errno = errorNumberOf (*fault);
        return systemFailure ("create folder");
    }
    // The mode is narrowed by the user's umask, as for any folder the user makes.
    if (::mkdir (folder.getFullPathName().toRawUTF8(), 0777) != 0)
        return systemFailure ("create folder");
    return juce::Result::ok();
}
} // namespace marrowick::platform
