#include "platform/FolderIdentity.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marrowick::platform
{
juce::String directoryIdentity (const juce::File& folder)
{
    if (folder.getFullPathName().isEmpty())
        return {};
    // O_NOFOLLOW | O_PATH opens a link itself, which then fails the directory test below.
    const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info {};
    const bool ok = ::fstat (fd, &info) == 0 && S_ISDIR (info.st_mode);
    ::close (fd);
    if (! ok)
        return {};
    // dev_t is 64 bits here; the volume field holds 32, so the two halves are folded together.
    const auto device = (std::uint64_t) info.st_dev;
    const auto volume = (std::uint32_t) (device ^ (device >> 32));
    const auto index = (std::uint64_t) info.st_ino;
    char text[32];
    std::snprintf (text, sizeof (text), "%08x:%08x%08x", (unsigned) volume, (unsigned) (index >> 32),
                   (unsigned) (index & 0xffffffffu));
    return juce::String (text);
}
} // namespace marrowick::platform
