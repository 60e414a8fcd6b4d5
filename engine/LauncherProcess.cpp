/*
 * Runs one child program with its standard output on a pipe, gathers that output in bounded memory
 * and reaps the child. start() fills processId and outputFd; waitForExit() may then be called
 * repeatedly, each pass of its loop polling the pipe, draining it and asking for the child's
 * status without blocking. Once `ended` is set, the process id is no longer signalled or waited
 * on, since the system may give it to another process. The pipe is tracked apart from the child,
 * because its output can end before or after the child does.
 */
#include "engine/LauncherProcess.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace marrowick
{
LauncherProcess::~LauncherProcess()
{
    kill();
    if (outputFd >= 0)
        ::close (outputFd);
}

bool LauncherProcess::start (const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
                             const juce::File& workingDirectory)
{
    // processId keeps its value after the child ends, so an object starts one launcher
    // successfully at most; a failed start leaves it at -1 and may be repeated.
    if (processId > 0 || arguments.empty() || arguments[0].empty())
        return false;
    std::vector<std::string> entries;
    for (const auto& [name, value] : environment)
        entries.push_back (name + "=" + value);
    // Both arrays hold bare pointers into `arguments` and `entries`, so neither may change before
    // posix_spawn returns. That is why `entries` is complete before the first pointer is taken.
    std::vector<char*> argv, envp;
    for (const auto& a : arguments)
        argv.push_back (const_cast<char*> (a.c_str()));
    argv.push_back (nullptr);
    for (auto& e : entries)
        envp.push_back (e.data());
    envp.push_back (nullptr);

    int fds[2];
    if (::pipe2 (fds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2 (&actions, fds[1], 1);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto folder = workingDirectory.getFullPathName().toStdString();
    if (! folder.empty())
        posix_spawn_file_actions_addchdir_np (&actions, folder.c_str());
    pid_t child = -1;
    const int rc = ::posix_spawn (&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    // The parent's write end is closed whether or not the spawn worked: while it stayed open,
    // read() could never report the end of the output.
    posix_spawn_file_actions_destroy (&actions);
    ::close (fds[1]);
    if (rc != 0)
    {
        ::close (fds[0]);
        return false;
    }
    ::fcntl (fds[0], F_SETFL, ::fcntl (fds[0], F_GETFL) | O_NONBLOCK);
    processId = child;
    outputFd = fds[0];
    return true;
}

void LauncherProcess::drain()
{
    if (outputFd < 0)
        return;
    char buffer[4096];
    for (;;)
    {
        const ssize_t got = ::read (outputFd, buffer, sizeof (buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            if (got == 0 || errno != EAGAIN)
            {
                ::close (outputFd); // the end of the output, or a broken pipe
                outputFd = -1;
            }
            return;
        }
        // Reading goes on past the limit and drops the excess, so the child can still write. With
        // a limit of 65540, 65536 bytes held and 4096 read, room is 4: four bytes are kept and
        // overflowed is set. The inner min stops the subtraction from wrapping if outputLimit was
        // lowered below the text's size.
        const size_t room = outputLimit - std::min (outputLimit, text.size());
        text.append (buffer, std::min (room, (size_t) got));
        overflowed = overflowed || (size_t) got > room;
    }
}

bool LauncherProcess::waitForExit (std::chrono::milliseconds wait)
{
    if (processId <= 0)
        return true;
    if (ended)
        return true;
    const auto end = std::chrono::steady_clock::now() + wait;
    for (;;)
    {
        if (outputFd >= 0)
        {
            pollfd poller { outputFd, POLLIN, 0 };
            // The poll lasts 20 ms at most, so the exit of a silent child is noticed too. Past the
            // deadline the clamp gives 0, as a negative timeout would block without end; a wait of
            // 0 thus still makes one full pass.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - std::chrono::steady_clock::now());
            ::poll (&poller, 1, (int) std::clamp<long long> (left.count(), 0, 20));
            drain();
        }
        int status = 0;
        const pid_t reaped = ::waitpid (processId, &status, WNOHANG);
        if (reaped == processId)
        {
            ended = true;
            // A normal exit with 3 gives 3; an end by SIGKILL (9) gives 137.
            code = WIFEXITED (status) ? WEXITSTATUS (status) : (WIFSIGNALED (status) ? 128 + WTERMSIG (status) : -1);
            // An engine started by the launcher may hold the pipe open: take what is there, wait for nothing more.
            drain();
            return true;
        }
        if (reaped < 0 && errno != EINTR)
        {
            ended = true; // no such child any more; nothing can be waited for
            return true;
        }
        if (std::chrono::steady_clock::now() >= end)
            return false;
        // With the pipe closed no poll paces the loop, so this pause keeps it from spinning.
        if (outputFd < 0)
            ::usleep (2000);
    }
}

void LauncherProcess::kill()
{
    // An unreaped child still holds its process id, so while `ended` is false the signal cannot
    // reach a stranger.
    if (processId <= 0 || ended)
        return;
    ::kill (processId, SIGKILL);
    int status = 0;
    while (::waitpid (processId, &status, 0) < 0 && errno == EINTR)
    {
    }
    ended = true;
    code = 128 + SIGKILL;
}
} // namespace marrowick
