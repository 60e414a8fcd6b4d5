/*
 * Runs a program directly, without a shell, and collects its standard output up to a byte limit,
 * while its input and error streams go to /dev/null. One loop on the calling thread alternates
 * between reading the pipe and asking whether the child has ended, so runChildProgram blocks until
 * the child exits, is killed or can no longer be waited for. A default result with started unset
 * means that nothing ran.
 */
#include "platform/ChildProgram.h"

#include "platform/WaitStatusLinux.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace marrowick::platform
{
std::map<std::string, std::string> currentEnvironment()
{
    std::map<std::string, std::string> result;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
    {
        const std::string text (*entry);
        const auto equals = text.find ('=');
        // Splits at the first equals sign, so A=b=c gives A the value b=c; entries without a name
        // are skipped, and emplace keeps the first of duplicate names.
        if (equals != std::string::npos && equals > 0)
            result.emplace (text.substr (0, equals), text.substr (equals + 1));
    }
    return result;
}

ChildProgramResult runChildProgram (const ChildProgramRequest& request)
{
    ChildProgramResult result;
    if (request.arguments.empty() || request.arguments[0].empty())
        return result;

    std::vector<std::string> envText;
    for (const auto& [key, value] : request.environment)
        envText.push_back (key + "=" + value);
    // These pointers borrow from request.arguments and envText, so neither may change before the
    // spawn; envText is complete by now and no longer reallocates.
    std::vector<char*> argv, envp;
    for (const auto& a : request.arguments)
        argv.push_back (const_cast<char*> (a.c_str()));
    argv.push_back (nullptr);
    for (auto& e : envText)
        envp.push_back (e.data());
    envp.push_back (nullptr);

    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the new program; the dup2 below gives it a
    // descriptor 1 without that flag.
    if (::pipe2 (pipeFds, O_CLOEXEC) != 0)
        return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2 (&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto folder = request.workingDirectory.getFullPathName().toStdString();
    if (! folder.empty())
        posix_spawn_file_actions_addchdir_np (&actions, folder.c_str());

    pid_t pid = -1;
    const int spawned = ::posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    // The parent's write end must go too, or read would never report the end of output.
    posix_spawn_file_actions_destroy (&actions);
    ::close (pipeFds[1]);
    if (spawned != 0)
    {
        ::close (pipeFds[0]);
        return result;
    }
    result.started = true;

    const auto end = std::chrono::steady_clock::now() + request.deadline;
    ::fcntl (pipeFds[0], F_SETFL, ::fcntl (pipeFds[0], F_GETFL) | O_NONBLOCK);
    char buffer[4096];
    bool outputOpen = true;
    // Reads what is there now; false once the output is closed.
    auto drain = [&]
    {
        // Reading goes on past the limit so that a talkative child does not block on a full pipe.
        // With a limit of 5000, a second read of 4096 bytes keeps 904 and sets outputTruncated.
        for (;;)
        {
            const ssize_t got = ::read (pipeFds[0], buffer, sizeof (buffer));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return errno == EAGAIN;
            if (got == 0)
                return false;
            const size_t room = request.outputLimit - std::min (request.outputLimit, result.output.size());
            result.output.append (buffer, std::min (room, (size_t) got));
            if ((size_t) got > room)
                result.outputTruncated = true;
        }
    };

    int status = 0;
    bool exited = false, timedOut = false;
    while (! exited)
    {
        if (outputOpen)
        {
            pollfd poller { pipeFds[0], POLLIN, 0 };
            ::poll (&poller, 1, 20);
            outputOpen = drain();
        }
        else
        {
            ::usleep (2000);
        }
        // WNOHANG answers 0 while the child still runs, which leads on to the deadline and stop
        // checks.
        const pid_t reaped = ::waitpid (pid, &status, WNOHANG);
        if (reaped == pid)
            exited = true;
        else if (reaped < 0 && errno != EINTR)
            break;
        else if (std::chrono::steady_clock::now() >= end || (request.shouldStop && request.shouldStop()))
        {
            // Also set when shouldStop asked for the end, so finished stays false although an exit
            // code is still filled in.
            timedOut = true;
            ::kill (pid, SIGKILL);
            ::waitpid (pid, &status, 0);
            exited = true;
        }
    }
    // A program that handed its output on to a process of its own (an engine it started) may keep
    // the pipe open: what was written before it ended is kept, nothing later is waited for.
    if (outputOpen)
        drain();
    ::close (pipeFds[0]);
    result.finished = exited && ! timedOut;
    if (exited)
        result.exitCode = exitCodeFromWaitStatus (status);
    return result;
}
} // namespace marrowick::platform
