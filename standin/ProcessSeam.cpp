/*
 * Starts and kills processes, sets the file creation mask, finds the data folder and replaces
 * files in one step. The functions keep no state of their own, but the mask and the environment
 * defaults act on the whole process. Failures come back as -1, an empty file or false rather than
 * as exceptions from the system calls.
 */
#include "standin/ProcessSeam.h"

#include "platform/ChildProgram.h"
#include "platform/DurableFiles.h"
#include "platform/Environment.h"
#include "standin/RandomIds.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>

namespace marrowick::standin
{
pid_t startDetached (const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& extraEnvironment, const juce::File& logFile)
{
    auto environment = platform::currentEnvironment();
    // Names given by the caller replace inherited ones.
    for (const auto& [name, value] : extraEnvironment)
        environment[name] = value;
    std::vector<std::string> envText;
    for (const auto& [name, value] : environment)
        envText.push_back (name + "=" + value);
    // These arrays hold pointers into envText and args. Each is filled only after its strings are
    // complete, because a growing vector may move them, and the strings must live until
    // posix_spawn returns.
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
    posix_spawn_file_actions_addopen (&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    // The actions run in the order added, so descriptor 1 is already the log when 2 is made a copy
    // of it.
    posix_spawn_file_actions_adddup2 (&actions, 1, 2);
    // Nothing else of the launcher's (its lock, a client's pipe) may stay open in the engine.
    posix_spawn_file_actions_addclosefrom_np (&actions, 3);
    // Its own session: the engine outlives the launcher and the client, and a stop of their process
    // group does not reach it.
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // A signal mask and ignored signals would otherwise pass from the launcher to the engine; the
    // child starts with nothing blocked and default handling.
    sigset_t none, all;
    sigemptyset (&none);
    sigfillset (&all);
    posix_spawnattr_setsigmask (&attributes, &none);
    posix_spawnattr_setsigdefault (&attributes, &all);
    pid_t pid = -1;
    // posix_spawn returns an error number directly and does not search PATH, so the first argument
    // must be the program's path.
    const auto failed = posix_spawn (&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy (&actions);
    posix_spawnattr_destroy (&attributes);
    return failed == 0 ? pid : -1;
}

void killProcess (pid_t pid)
{
    // kill() treats 0 as the caller's own process group and -1 as every process it may signal, so
    // the -1 of a failed start must not get through.
    if (pid > 0)
        ::kill (pid, SIGKILL);
}

void keepFilesPrivate()
{
    ::umask (077);
}

juce::File localAppDataFolder()
{
    platform::applyEnvironmentDefaults();
    const auto value = platform::environmentValue ("LOCALAPPDATA");
    return juce::File::isAbsolutePath (value) ? juce::File (value) : juce::File();
}

bool replaceFileAtomically (const juce::File& target, const std::string& text)
{
    // A sibling is in the target's folder, so the move need not cross file systems. The 12 random
    // hex digits keep concurrent writers from sharing a temporary file.
    const auto temp = target.getSiblingFile ("." + target.getFileName() + "." + juce::String (randomHex (6)) + ".tmp");
    if (! platform::writeFileFlushed (temp, text.data(), text.size(), true))
        return false;
    if (platform::moveFileWriteThrough (temp, target, true))
        return true;
    temp.deleteFile();
    return false;
}
} // namespace marrowick::standin
