#include "platform/NamedLock.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace marrowick::platform
{
namespace
{
// Names held by this process: flock alone would also refuse a second holder here (each open
// has its own lock), but the set keeps that rule independent of how the lock file is opened.
std::mutex heldNamesMutex;
std::set<std::string> heldNames;

juce::String lockFolderPath()
{
    // A runtime folder that is named but missing (a session without one) falls back like an unset one.
    const char* runtime = ::getenv ("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime != nullptr && runtime[0] == '/' && ::stat (runtime, &info) == 0 && S_ISDIR (info.st_mode))
        return juce::String::fromUTF8 (runtime) + "/marrowick-locks";
    return "/tmp/marrowick-locks-" + juce::String ((juce::int64) ::getuid());
}

// Opens the lock folder, making it when missing, and makes sure it is this user's own private
// folder and not a link planted by someone else.
int openLockFolder()
{
    const auto path = lockFolderPath();
    if (::mkdir (path.toRawUTF8(), 0700) != 0 && errno != EEXIST)
        return -1;
    const int dirFd = ::open (path.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0)
        return -1;
    struct stat info {};
    if (::fstat (dirFd, &info) != 0 || ! S_ISDIR (info.st_mode) || info.st_uid != ::getuid()
        || ((info.st_mode & 0777) != 0700 && ::fchmod (dirFd, 0700) != 0))
    {
        ::close (dirFd);
        return -1;
    }
    return dirFd;
}
} // namespace

NamedLock::NamedLock (std::string name) : lockName (std::move (name)) {}

NamedLock::~NamedLock()
{
    exit();
    if (fd >= 0)
        ::close (fd);
}

std::string NamedLock::lockFileName (const std::string& name)
{
    std::string result;
    result.reserve (name.size() + 5);
    for (unsigned char c : name)
    {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.'
                           || c == '_' || c == '-';
        result.push_back (plain ? (char) c : '_');
    }
    return result + ".lock";
}

juce::File NamedLock::lockFolder()
{
    const int dirFd = openLockFolder();
    if (dirFd < 0)
        return {};
    ::close (dirFd);
    return juce::File (lockFolderPath());
}

bool NamedLock::open()
{
    if (fd >= 0)
        return true;
    if (lockName.empty())
        return false;
    const int dirFd = openLockFolder();
    if (dirFd < 0)
        return false;
    fd = ::openat (dirFd, lockFileName (lockName).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    ::close (dirFd);
    return fd >= 0;
}

bool NamedLock::tryEnter()
{
    if (held)
        return true;
    if (! open())
        return false;
    {
        std::lock_guard<std::mutex> guard (heldNamesMutex);
        if (heldNames.count (lockFileName (lockName)) != 0)
            return false;
        if (::flock (fd, LOCK_EX | LOCK_NB) != 0)
            return false;
        heldNames.insert (lockFileName (lockName));
    }
    held = true;
    return true;
}

bool NamedLock::enter (std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        if (tryEnter())
            return true;
        if (fd < 0 || std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}

void NamedLock::exit()
{
    if (! held)
        return;
    std::lock_guard<std::mutex> guard (heldNamesMutex);
    ::flock (fd, LOCK_UN);
    heldNames.erase (lockFileName (lockName));
    held = false;
}
} // namespace marrowick::platform
