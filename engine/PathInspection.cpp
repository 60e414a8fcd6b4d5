#include "engine/PathInspection.h"

#include "platform/PathAttributes.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marrowick
{
PathInfo inspectPath (const juce::File& path, bool followLinks)
{
    PathInfo info;
    if (path.getFullPathName().isEmpty())
        return info;
    const auto target = followLinks ? platform::finalPath (path) : path;
    if (target == juce::File())
        return info;
    const auto attributes = platform::readAttributes (target);
    info.exists = attributes.readable;
    info.isLink = attributes.isReparsePoint;
    info.isRegular = attributes.isRegularFile;
    info.isDirectory = attributes.isDirectory;
    info.size = attributes.size;
    return info;
}

bool hasNoLinkOnTheWayUp (const juce::File& path, const juce::File& stopBefore)
{
    if (stopBefore == juce::File())
        return ! platform::passesThroughReparsePoint (path);
    for (auto current = path;;)
    {
        const auto info = inspectPath (current, false);
        if (! info.exists || info.isLink)
            return false;
        const auto parent = current.getParentDirectory();
        if (parent == stopBefore)
            return true;
        if (parent == current)
            return false;
        current = parent;
    }
}

bool listFolderEntries (const juce::File& folder, juce::StringArray& names)
{
    DIR* dir = ::opendir (folder.getFullPathName().toRawUTF8());
    if (dir == nullptr)
        return false;
    bool ok = true;
    for (;;)
    {
        errno = 0;
        const dirent* entry = ::readdir (dir);
        if (entry == nullptr)
        {
            ok = (errno == 0);
            break;
        }
        const char* n = entry->d_name;
        if (std::strcmp (n, ".") == 0 || std::strcmp (n, "..") == 0)
            continue;
        names.add (juce::String::fromUTF8 (n));
    }
    ::closedir (dir);
    return ok;
}

RegularFileReader::RegularFileReader (const juce::File& file)
{
    const auto name = file.getFullPathName();
    if (name.isEmpty())
        return;
    const int fd = ::open (name.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat (fd, &st) != 0 || ! S_ISREG (st.st_mode))
    {
        ::close (fd);
        return;
    }
    ::posix_fadvise (fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    handle = fd;
    length = (juce::int64) st.st_size;
}

RegularFileReader::~RegularFileReader()
{
    if (handle >= 0)
        ::close (handle);
}

int RegularFileReader::read (void* buffer, int bytes)
{
    if (handle < 0 || bytes <= 0)
        return 0;
    for (;;)
    {
        const auto got = ::read (handle, buffer, (size_t) bytes);
        if (got >= 0)
        {
            position += got;
            return (int) got;
        }
        if (errno != EINTR)
        {
            readFailed = true;
            return 0;
        }
    }
}

bool RegularFileReader::setPosition (juce::int64 newPosition)
{
    if (handle < 0 || newPosition < 0 || ::lseek (handle, (off_t) newPosition, SEEK_SET) < 0)
        return false;
    position = newPosition;
    return true;
}
} // namespace marrowick
