#include "standin/ProcessSeam.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace marrowick::standin
{
juce::File localAppDataFolder()
{
    auto value = juce::SystemStats::getEnvironmentVariable ("LOCALAPPDATA", {});
    if (value.isEmpty())
    {
        value = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
        if (! value.startsWith ("/"))
            value = juce::SystemStats::getEnvironmentVariable ("HOME", {}) + "/.local/share";
        ::setenv ("LOCALAPPDATA", value.toRawUTF8(), 1);
    }
    return juce::File::isAbsolutePath (value) ? juce::File (value) : juce::File();
}

pid_t startDetached (const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& extraEnvironment, const juce::File& logFile)
{
    std::map<std::string, std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string item = *entry;
        const auto equals = item.find ('=');
        if (equals != std::string::npos)
            environment[item.substr (0, equals)] = item.substr (equals + 1);
    }
    for (const auto& [name, value] : extraEnvironment)
        environment[name] = value;
    std::vector<std::string> envText;
    for (const auto& [name, value] : environment)
        envText.push_back (name + "=" + value);
    std::vector<char*> envp, argv;
    for (auto& item : envText)
        envp.push_back (item.data());
    envp.push_back (nullptr);
    std::vector<std::string> args = arguments;
    for (auto& item : args)
        argv.push_back (item.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init (&actions);
    posix_spawnattr_init (&attributes);
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
    const auto log = logFile.getFullPathName().toStdString();
    posix_spawn_file_actions_addopen (&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    posix_spawn_file_actions_adddup2 (&actions, 1, 2);
    // Its own session: the engine must outlive the launcher and the client, and a stop of their group
    // must not reach it.
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    sigset_t none, all;
    sigemptyset (&none);
    sigfillset (&all);
    posix_spawnattr_setsigmask (&attributes, &none);
    posix_spawnattr_setsigdefault (&attributes, &all);
    pid_t pid = -1;
    const auto failed = posix_spawn (&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy (&actions);
    posix_spawnattr_destroy (&attributes);
    return failed == 0 ? pid : -1;
}

bool processRunning (pid_t pid)
{
    if (pid <= 0)
        return false;
    if (::kill (pid, 0) != 0 && errno == ESRCH)
        return false;
    // A zombie has ended: only its exit status is left.
    const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
    const auto state = stat.fromLastOccurrenceOf (")", false, false).trim();
    return stat.isNotEmpty() && ! state.startsWith ("Z") && ! state.startsWith ("X");
}

juce::String processImagePath (pid_t pid)
{
    char buffer[4096];
    const auto link = "/proc/" + std::to_string (pid) + "/exe";
    const auto length = ::readlink (link.c_str(), buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    return juce::String::fromUTF8 (buffer, (int) length);
}

bool childExited (pid_t pid, int& exitCode)
{
    int status = 0;
    if (::waitpid (pid, &status, WNOHANG) != pid)
        return false;
    exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
    return true;
}

void killProcess (pid_t pid)
{
    if (pid > 0)
        ::kill (pid, SIGKILL);
}

struct StartupLock::Holder
{
    int fd = -1;
    ~Holder()
    {
        if (fd >= 0)
            ::close (fd);
    }
};

StartupLock::StartupLock() : holder (std::make_unique<Holder>()) {}
StartupLock::~StartupLock() = default;

bool StartupLock::enter (std::chrono::milliseconds timeout)
{
    auto runtime = juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {});
    const auto folder = runtime.startsWith ("/") ? runtime + "/marrowick-locks"
                                                 : "/tmp/marrowick-locks-" + juce::String ((int) ::getuid());
    ::mkdir (folder.toRawUTF8(), 0700);
    std::string name = startupLockName;
    for (auto& c : name)
        if (! (std::isalnum ((unsigned char) c) || c == '.' || c == '_' || c == '-'))
            c = '_';
    const auto path = folder.toStdString() + "/" + name + ".lock";
    holder->fd = ::open (path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (holder->fd < 0)
        return false;
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        if (::flock (holder->fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}

bool replaceFileAtomically (const juce::File& target, const std::string& text)
{
    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk() || ! out.write (text.data(), text.size()))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}
} // namespace marrowick::standin
