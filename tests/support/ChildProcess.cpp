/*
 * Starts programs with posix_spawn and follows them by process id until they are reaped. A
 * ChildProcess keeps its exit code once waitFor has seen the end, and every other method looks at
 * that code first, so no signal goes to an id the system may have given to another process.
 * Stopping runs from signal through waitFor to kill. runAndCapture stands apart: it blocks until
 * the command ends and collects its output through a pipe.
 */
#include "support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace qvtest
{
namespace
{
// Starts from the test's own environment, removes names, then sets values, so a name in both lists
// ends up set. The map keeps one entry for each name.
std::vector<std::string> buildEnvironment (const ChildProcess::Options& o)
{
    std::map<std::string, std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
    {
        std::string entry (*e);
        // Splits at the first equals sign, so "A=b=c" becomes the name "A" with the value "b=c".
        auto eq = entry.find ('=');
        if (eq != std::string::npos)
            env[entry.substr (0, eq)] = entry.substr (eq + 1);
    }
    for (auto& name : o.unsetEnv)
        env.erase (name);
    for (auto& [k, v] : o.setEnv)
        env[k] = v;
    std::vector<std::string> out;
    for (auto& [k, v] : env)
        out.push_back (k + "=" + v);
    return out;
}

// The pointers refer into the given strings, which must stay alive and unchanged until the spawn
// call has returned. The closing null marks the end of the list for the system.
std::vector<char*> pointers (std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (auto& s : strings)
        out.push_back (s.data());
    out.push_back (nullptr);
    return out;
}
} // namespace

ChildProcess::ChildProcess (const Options& o) : groupLeader (o.newProcessGroup)
{
    if (o.arguments.empty())
        throw std::invalid_argument ("no program");
    auto args = o.arguments;
    auto env = buildEnvironment (o);
    auto argv = pointers (args);
    auto envp = pointers (env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    if (! o.stdoutFile.empty())
        posix_spawn_file_actions_addopen (&actions, 1, o.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (! o.stderrFile.empty())
        posix_spawn_file_actions_addopen (&actions, 2, o.stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attr;
    posix_spawnattr_init (&attr);
    if (o.newProcessGroup)
    {
        posix_spawnattr_setflags (&attr, POSIX_SPAWN_SETPGROUP);
        // Group 0 makes the child the leader of a new group whose id equals its process id; signal
        // relies on this when it negates the id.
        posix_spawnattr_setpgroup (&attr, 0);
    }
    // The program is taken as a path, without a search through PATH. The call returns its error
    // number instead of setting errno, so rc goes to strerror.
    const int rc = posix_spawn (&processId, args[0].c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy (&actions);
    posix_spawnattr_destroy (&attr);
    if (rc != 0)
        throw std::runtime_error ("cannot start " + args[0] + ": " + std::strerror (rc));
}

ChildProcess::~ChildProcess() { stop(); }

bool ChildProcess::running()
{
    if (exitCode)
        return false;
    return ! waitFor (std::chrono::milliseconds (0)).has_value();
}

std::optional<int> ChildProcess::waitFor (std::chrono::milliseconds timeout)
{
    if (exitCode)
        return exitCode;
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        int status = 0;
        const pid_t r = ::waitpid (processId, &status, WNOHANG);
        if (r == processId)
        {
            // A program ended by SIGKILL, signal 9, gives 137.
            exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
            return exitCode;
        }
        // Waiting failed for good, for example because the child was already reaped elsewhere.
        // Storing -1 ends further waits and signals.
        if (r < 0 && errno != EINTR)
        {
            exitCode = -1;
            return exitCode;
        }
        // Checked after the poll, so a timeout of zero still looks once; running depends on that.
        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;
        struct timespec ts { 0, 10 * 1000 * 1000 };
        ::nanosleep (&ts, nullptr);
    }
}

void ChildProcess::signal (int sig)
{
    if (exitCode || processId <= 0)
        return;
    ::kill (groupLeader ? -processId : processId, sig);
}

void ChildProcess::stop (std::chrono::milliseconds grace)
{
    if (exitCode || processId <= 0)
        return;
    signal (SIGTERM);
    if (! waitFor (grace))
        kill();
}

void ChildProcess::kill()
{
    if (exitCode || processId <= 0)
        return;
    signal (SIGKILL);
    waitFor (std::chrono::milliseconds (5000));
}

std::string runAndCapture (const std::vector<std::string>& arguments, int* exitCode)
{
    int fds[2];
    if (::pipe (fds) != 0)
        return {};
    auto args = arguments;
    auto argv = pointers (args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, fds[1], 1);
    posix_spawn_file_actions_addclose (&actions, fds[0]);
    pid_t pid = -1;
    const int rc = posix_spawnp (&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    ::close (fds[1]);
    std::string out;
    if (rc == 0)
    {
        char buffer[4096];
        ssize_t n;
        // Reading ends once every write end of the pipe is closed, so the parent had to close its
        // own copy first. Waiting for the process before reading could hang: a full pipe would
        // block the command.
        while ((n = ::read (fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0)
                out.append (buffer, static_cast<size_t> (n));
        int status = 0;
        ::waitpid (pid, &status, 0);
        // Death by a signal gives -1 here, not 128 plus the signal as in waitFor.
        if (exitCode != nullptr)
            *exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    }
    else if (exitCode != nullptr)
        *exitCode = -1;
    ::close (fds[0]);
    return out;
}
} // namespace qvtest
