/*
 * Opens a file, checks the open descriptor and keeps it only when it passes. After a refusal
 * handle stays -1, which read, setPosition and the destructor test before they touch the
 * descriptor. Both read and setPosition move position together with the descriptor's own offset.
 */
#include "platform/RegularFileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marrowick::platform
{
RegularFileReader::RegularFileReader (const juce::File& file, juce::int64 maximumBytes)
{
    const auto name = file.getFullPathName();
    if (name.isEmpty())
    {
        errno = ENOENT;
        return;
    }
    // Without O_NONBLOCK a pipe of that name would stop the open until a writer came; the type
    // check below refuses it instead. Reads of a regular file ignore the flag.
    const int fd = ::open (name.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    int refusal = 0;
    // Asking the descriptor and not the path judges the very file that will be read, even if the
    // name is replaced meanwhile.
    if (::fstat (fd, &st) != 0)
        refusal = errno;
    else if (! S_ISREG (st.st_mode))
        refusal = EINVAL;
    else if ((juce::int64) st.st_size > maximumBytes)
        refusal = EFBIG;
    if (refusal != 0)
    {
        ::close (fd);
        // close may change errno, so the reason is stored after it.
        errno = refusal;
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
        // One call may return fewer bytes than asked for; only an interrupted call is repeated.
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
} // namespace marrowick::platform
