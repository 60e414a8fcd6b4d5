/*
 * Collects writes in a fixed buffer and passes them to a newly created file with plain system
 * calls. filePosition marks where the buffered bytes belong, so the buffer must be drained before
 * the position moves. Later errors go through fail(), which keeps the first one, and the
 * descriptor turns -1 once the file is closed.
 */
#include "platform/NewFileStream.h"

#include "platform/FileFaults.h"
#include "platform/SystemErrorLinux.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marrowick::platform
{
NewFileStream::NewFileStream (const juce::File& file, size_t bufferBytes)
    : buffer (std::max<size_t> (bufferBytes, 1))
{
    descriptor = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0)
    {
        failure = systemFailure();
        return;
    }
    struct stat info {};
    // If the status cannot be read, inode stays 0 and isStillAt answers false for any path.
    if (::fstat (descriptor, &info) == 0)
    {
        device = (std::uint64_t) info.st_dev;
        inode = (std::uint64_t) info.st_ino;
    }
}

NewFileStream::~NewFileStream()
{
    close();
}

bool NewFileStream::fail()
{
    // errno must still belong to the failed call here, so call fail() directly after it.
    if (failure.wasOk())
        failure = systemFailure();
    return false;
}

bool NewFileStream::writeOut (const char* data, size_t size)
{
    while (size > 0)
    {
        if (injectedFault (FileStep::write))
            return fail();
        const ssize_t written = ::write (descriptor, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return fail();
        }
        // The system may take fewer bytes than asked: 4 of 10 written leaves 6 for the next round.
        data += written;
        size -= (size_t) written;
        filePosition += (std::int64_t) written;
    }
    return true;
}

bool NewFileStream::drain()
{
    if (descriptor < 0 || failure.failed())
        return false;
    const size_t size = buffered;
    buffered = 0;
    return writeOut (buffer.data(), size);
}

bool NewFileStream::write (const void* data, size_t numBytes)
{
    if (descriptor < 0 || failure.failed())
        return false;
    const auto* bytes = static_cast<const char*> (data);
    // With an 8-byte buffer holding 5, 3 more bytes just fit, while 4 send the 5 out first, which
    // keeps the bytes in order.
    if (buffered + numBytes <= buffer.size())
    {
        std::copy (bytes, bytes + numBytes, buffer.data() + buffered);
        buffered += numBytes;
        return true;
    }
    if (! drain())
        return false;
    if (numBytes > buffer.size())
        return writeOut (bytes, numBytes);  // a piece larger than the buffer goes straight out
    std::copy (bytes, bytes + numBytes, buffer.data());
    buffered = numBytes;
    return true;
}

void NewFileStream::flush()
{
    drain();
}

juce::Result NewFileStream::flushToDisk()
{
    if (descriptor < 0)
        return failure.failed() ? failure : juce::Result::fail ("The file is not open.");
    if (drain() && (injectedFault (FileStep::flush) || ::fsync (descriptor) != 0))
        fail();
    return failure;
}

juce::Result NewFileStream::close()
{
    if (descriptor < 0)
        return failure;
    drain();
    // Linux gives up the descriptor even when close reports an error, so it must not be closed a
    // second time.
    if (::close (descriptor) != 0)
        fail();
    descriptor = -1;
    return failure;
}

bool NewFileStream::isStillAt (const juce::File& path) const
{
    struct stat info {};
    return inode != 0 && ::stat (path.getFullPathName().toRawUTF8(), &info) == 0
           && (std::uint64_t) info.st_dev == device && (std::uint64_t) info.st_ino == inode;
}

juce::int64 NewFileStream::getPosition()
{
    return filePosition + (std::int64_t) buffered;
}

bool NewFileStream::setPosition (juce::int64 newPosition)
{
    // Staying in place keeps the buffer, so a seek to the current position costs no system call.
    if (newPosition == getPosition())
        return true;
    if (! drain())
        return false;
    const auto reached = ::lseek (descriptor, (off_t) newPosition, SEEK_SET);
    if (reached < 0)
        return fail();
    filePosition = (std::int64_t) reached;
    return true;
}
} // namespace marrowick::platform
