/*
 * Lists, names, checks and waits for processes through /proc, signal 0, waitpid and pidfd.
 * readStat and processImagePath supply the two names that listProcesses chooses between, and both
 * pass raw bytes through nameFromBytes. processState pairs signal 0 with the state letter from
 * readStat, and waitForProcessExit falls back on it for a process that is not a child. Functions
 * that take a ProcessId check isValid first: this makes the casts to pid_t lossless and keeps zero
 * and negative numbers, which can mean process groups, away from kill and waitpid.
 */
#include "platform/Processes.h"

#include "platform/SystemErrorLinux.h"
#include "platform/WaitStatusLinux.h"

#include <cerrno>
#include <climits>
#include <limits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace marrowick::platform
{
namespace
{
// Process names and image paths are bytes that any program may choose. JUCE reads past the end of
// malformed UTF-8, so a name that is not well-formed text is taken byte by byte, with '?' for every
// byte outside ASCII: it then matches no name the program looks for.
juce::String nameFromBytes (const char* data, size_t size)
{
    if (std::memchr (data, 0, size) == nullptr && juce::CharPointer_UTF8::isValidString (data, (int) size))
        return juce::String::fromUTF8 (data, (int) size);
    // An embedded zero also leads here; turned into '?' it no longer ends the text early in
    // c_str(), so the bytes 'a', 0, 'b' become "a?b".
    std::string ascii (data, size);
    for (auto& c : ascii)
        if ((unsigned char) c >= 0x80 || c == 0)
            c = '?';
    return juce::String (ascii.c_str());
}

// /proc/<pid>/stat: "pid (comm) state ..."; comm may itself hold ")" so the last one ends it.
bool readStat (pid_t pid, juce::String& shortName, char& state)
{
    const auto path = "/proc/" + std::to_string (pid) + "/stat";
    const int fd = ::open (path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[4096];
    const ssize_t length = ::read (fd, buffer, sizeof (buffer));
    ::close (fd);
    if (length <= 0)
        return false;
    const std::string_view text (buffer, (size_t) length);
    const auto open = text.find ('(');
    const auto close = text.rfind (')');
    // The state letter stands two places after the last bracket. In "42 (a) b) S" the brackets are
    // at 3 and 8, so the name is the 4 bytes "a) b" and the state is at 10.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open || close + 2 >= text.size())
        return false;
    shortName = nameFromBytes (buffer + open + 1, close - open - 1);
    state = text[close + 2];
    return true;
}

bool isDecimal (const char* text)
{
    if (*text == 0)
        return false;
    for (; *text != 0; ++text)
        if (*text < '0' || *text > '9')
            return false;
    return true;
}
} // namespace

std::int64_t ProcessId::largestValue()
{
    return std::numeric_limits<pid_t>::max();
}

ProcessId ProcessId::current()
{
    return ProcessId (::getpid());
}

int exitCodeFromWaitStatus (int status)
{
    // A program that returned 3 gives 3; one ended by SIGKILL (9) gives 128 + 9 = 137.
    if (WIFEXITED (status))
        return WEXITSTATUS (status);
    if (WIFSIGNALED (status))
        return 128 + WTERMSIG (status);
    return -1;
}

juce::String processImagePath (ProcessId id)
{
    if (! id.isValid())
        return {};
    const auto pid = (pid_t) id.value();
    char buffer[PATH_MAX];
    const auto link = "/proc/" + std::to_string (pid) + "/exe";
    // readlink adds no terminating zero, so the returned length alone marks where the path ends.
    const ssize_t length = ::readlink (link.c_str(), buffer, sizeof (buffer) - 1);
    if (length <= 0)
        return {};
    auto path = nameFromBytes (buffer, (size_t) length);
    // The kernel marks an executable replaced while running.
    if (path.endsWith (" (deleted)"))
        path = path.dropLastCharacters (10);
    return path;
}

ProcessSnapshot listProcesses()
{
    ProcessSnapshot snapshot;
    auto& result = snapshot.processes;
    DIR* dir = ::opendir ("/proc");
    if (dir == nullptr)
    {
        snapshot.status = systemFailure ("The process list could not be opened");
        return snapshot;
    }
    for (;;)
    {
        // readdir returns null both at the end and on an error, and only errno tells them apart,
        // so it is cleared before each call.
        errno = 0;
        const dirent* entry = ::readdir (dir);
        if (entry == nullptr)
        {
            if (errno != 0)
                snapshot.status = systemFailure ("The process list could not be read to its end");
            break;
        }
        if (! isDecimal (entry->d_name))
            continue;
        ProcessEntry process;
        const auto pid = (pid_t) std::atol (entry->d_name);
        process.pid = ProcessId (pid);
        juce::String shortName;
        char state = 0;
        if (! readStat (pid, shortName, state))
            continue; // ended while the list was read
        const auto image = processImagePath (process.pid);
        // The kernel's short name is cut to 15 bytes, so the image's file name is preferred:
        // "/usr/bin/foo" gives "foo".
        process.name = image.isNotEmpty() ? image.fromLastOccurrenceOf ("/", false, false) : shortName;
        result.push_back (process);
    }
    ::closedir (dir);
    return snapshot;
}

ProcessState processState (ProcessId id)
{
    if (! id.isValid())
        return ProcessState::unknown;
    const auto pid = (pid_t) id.value();
    // Signal 0 sends nothing and only tests that the process exists. EPERM means that it exists
    // but may not be signalled, so only ESRCH counts as gone.
    if (::kill (pid, 0) != 0 && errno == ESRCH)
        return ProcessState::gone;
    juce::String shortName;
    char state = 0;
    // The process may have ended since the first test, so a failed read asks again before it
    // answers unknown.
    if (! readStat (pid, shortName, state))
        return ::kill (pid, 0) != 0 && errno == ESRCH ? ProcessState::gone : ProcessState::unknown;
    // A zombie still accepts signal 0, so only the state letter shows that it has ended.
    return state == 'Z' || state == 'X' ? ProcessState::gone : ProcessState::running;
}

// *exitCode is written only when waitpid reaps a child; after any other result it keeps its old
// value. A timeout of 0 checks once without sleeping.
bool waitForProcessExit (ProcessId id, std::chrono::milliseconds timeout, int* exitCode)
{
    if (! id.isValid())
        return false;
    const auto pid = (pid_t) id.value();
    const auto end = std::chrono::steady_clock::now() + timeout;
    // A child of ours: waitpid gives its exit code and removes the zombie.
    for (;;)
    {
        int status = 0;
        const pid_t reaped = ::waitpid (pid, &status, WNOHANG);
        if (reaped == pid)
        {
            if (exitCode != nullptr)
                *exitCode = exitCodeFromWaitStatus (status);
            return true;
        }
        if (reaped < 0)
            break; // not our child (ECHILD): watch it from outside
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    const int pidFd = (int) ::syscall (SYS_pidfd_open, pid, 0);
    if (pidFd >= 0)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - std::chrono::steady_clock::now());
        pollfd poller { pidFd, POLLIN, 0 };
        // The pidfd becomes readable when its process ends. A negative timeout would make poll
        // wait without end, so a deadline already passed counts as 0.
        const int ready = ::poll (&poller, 1, (int) std::max<long long> (0, left.count()));
        ::close (pidFd);
        if (ready > 0)
            return true;
        return processState (id) == ProcessState::gone;
    }
    // Reached when no pidfd could be opened, for example because the kernel lacks the call or the
    // process is already gone.
    for (;;)
    {
        if (processState (id) == ProcessState::gone)
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}
} // namespace marrowick::platform
