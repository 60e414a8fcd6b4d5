#include "platform/DurableFiles.h"

#include "platform/FileFaults.h"
#include "platform/HardLinks.h"
#include "platform/RegularFileReader.h"
#include "platform/SystemErrorLinux.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marrowick::platform
{
namespace
{
std::string nativePath (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

juce::Result resultOf (bool ok)
{
    return ok ? juce::Result::ok() : systemFailure();
}

int closeKeepingErrno (int fd)
{
    const int saved = errno;
    const int result = ::close (fd);
    errno = saved;
    return result;
}

void unlinkKeepingErrno (const std::string& path)
{
    const int saved = errno;
    ::unlink (path.c_str());
    errno = saved;
}

bool flushPath (const std::string& path)
{
    const int fd = ::open (path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync (fd) == 0;
    closeKeepingErrno (fd);
    return ok;
}

bool writeAll (int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t written = ::write (fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= (size_t) written;
    }
    return true;
}

// A move that refuses an existing target. renameat2 does it in one step; file systems that do
// not support the flag get link + unlink, which refuses an existing target just the same.
bool renameNoReplace (const std::string& from, const std::string& to)
{
    if (::renameat2 (AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    if (::link (from.c_str(), to.c_str()) != 0)
        return false;
    if (::unlink (from.c_str()) != 0)
    {
        unlinkKeepingErrno (to);
        return false;
    }
    return true;
}
} // namespace

juce::Result flushToDisk (const juce::File& fileOrFolder)
{
    return resultOf (! injectedFault (FileStep::flush) && flushPath (nativePath (fileOrFolder)));
}

juce::Result moveFileWriteThrough (const juce::File& source, const juce::File& target, bool replaceExisting)
{
    if (injectedFault (FileStep::move))
        return systemFailure();
    const auto from = nativePath (source);
    const auto to = nativePath (target);
    if (! flushPath (from))
        return systemFailure();
    const bool moved = replaceExisting ? ::rename (from.c_str(), to.c_str()) == 0 : renameNoReplace (from, to);
    if (! moved)
        return systemFailure();
    // The rename is durable only once the folder entries are on the disk.
    const auto targetFolder = nativePath (target.getParentDirectory());
    const auto sourceFolder = nativePath (source.getParentDirectory());
    bool ok = flushPath (targetFolder);
    if (sourceFolder != targetFolder)
        ok = flushPath (sourceFolder) && ok;
    // The file is already in place; a failed folder flush only weakens durability, which the
    // caller cannot repair, so the move still counts.
    (void) ok;
    return juce::Result::ok();
}

namespace
{
bool copyIntoNewFile (const juce::File& source, const juce::File& target, juce::int64 maximumBytes)
{
    if (injectedFault (FileStep::copy))
        return false;
    // Only a regular file is copied: a pipe or device as the source would block or never end.
    RegularFileReader in (source, maximumBytes);
    if (! in.isOpen())
        return false;
    const auto to = nativePath (target);
    const int out = ::open (to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0)
        return false;
    std::vector<char> buffer (1 << 20);
    bool ok = true;
    for (;;)
    {
        const int got = in.read (buffer.data(), (int) buffer.size());
        if (in.failed())
        {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        if (! writeAll (out, buffer.data(), (size_t) got))
        {
            ok = false;
            break;
        }
    }
    if (ok)
        ok = ::fsync (out) == 0;
    if (closeKeepingErrno (out) != 0)
        ok = false;
    if (! ok)
        unlinkKeepingErrno (to);
    return ok;
}
} // namespace

juce::Result copyToNewFile (const juce::File& source, const juce::File& target, juce::int64 maximumBytes)
{
    return resultOf (copyIntoNewFile (source, target, maximumBytes));
}

LinkOutcome linkOrCopyFile (const juce::File& source, const juce::File& target)
{
    const auto link = createHardLink (source, target);
    // Only "links are impossible here" falls back to a copy; any other failure is a failure.
    if (link == HardLinkOutcome::failed)
        return LinkOutcome::failed;
    if (link == HardLinkOutcome::notPossible && ! copyIntoNewFile (source, target, std::numeric_limits<juce::int64>::max()))
        return LinkOutcome::failed;
    flushPath (nativePath (target.getParentDirectory()));
    return link == HardLinkOutcome::linked ? LinkOutcome::linked : LinkOutcome::copied;
}

FlushedWrite writeFileFlushed (const juce::File& file, const void* data, size_t size, bool mustBeNew)
{
    WriteStage stage = WriteStage::open;
    const auto path = nativePath (file);
    const bool existed = ::access (path.c_str(), F_OK) == 0;
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mustBeNew ? O_EXCL : O_TRUNC);
    const int fd = ::open (path.c_str(), flags, 0644);
    bool ok = fd >= 0;
    if (ok)
    {
        stage = WriteStage::write;
        ok = ! injectedFault (FileStep::write) && writeAll (fd, static_cast<const char*> (data), size);
        if (ok)
        {
            stage = WriteStage::flush;
            ok = ! injectedFault (FileStep::flush) && ::fsync (fd) == 0;
        }
        if (closeKeepingErrno (fd) != 0)
            ok = false;
    }
    FlushedWrite outcome;
    if (! ok)
    {
        outcome.result = systemFailure();
        outcome.failedStage = stage;
        if (fd >= 0 && ! existed)
            unlinkKeepingErrno (path);
    }
    return outcome;
}

namespace
{
bool readIntoBlock (const juce::File& file, juce::MemoryBlock& bytes, juce::int64 maximumBytes)
{
    if (injectedFault (FileStep::read))
        return false;
    RegularFileReader in (file, maximumBytes);
    if (! in.isOpen())
        return false;
    bytes.setSize ((size_t) in.getTotalLength());
    size_t done = 0;
    while (done < bytes.getSize())
    {
        const int got = in.read (static_cast<char*> (bytes.getData()) + done, (int) std::min<size_t> (bytes.getSize() - done, 1 << 30));
        if (got <= 0)
            return false; // an error, or the file shrank while it was read
        done += (size_t) got;
    }
    // A file that grew while it was read is refused rather than cut.
    char extra;
    return in.read (&extra, 1) == 0 && ! in.failed();
}
} // namespace

juce::Result readWholeFile (const juce::File& file, juce::MemoryBlock& bytes, juce::int64 maximumBytes)
{
    return resultOf (readIntoBlock (file, bytes, maximumBytes));
}
} // namespace marrowick::platform
