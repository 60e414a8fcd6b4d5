#include "platform/FileBrowser.h"

#include "platform/Environment.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <system_error>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace marrowick::platform
{
juce::File findXdgOpen (const juce::String& searchPath)
{
    for (const auto& dir : juce::StringArray::fromTokens (searchPath, ":", {}))
    {
        if (! juce::File::isAbsolutePath (dir))
            continue;
        const auto candidate = juce::File (dir).getChildFile ("xdg-open");
        if (candidate.existsAsFile() && ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate;
    }
    return {};
}

bool openFolderInFileBrowser (const juce::File& folder)
{
    if (! folder.isDirectory())
        return false;
    const auto opener = findXdgOpen (environmentValue ("PATH"));
    if (opener == juce::File())
        return false;
    auto program = opener.getFullPathName().toStdString();
    auto argument = folder.getFullPathName().toStdString();
    char* const arguments[] = { program.data(), argument.data(), nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t child = -1;
    const int failed = ::posix_spawn (&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy (&actions);
    if (failed != 0)
        return false;
    // Nobody waits for the opener otherwise; a thread of its own collects it when it ends. (Without
    // a thread to be had the opener still started; it is then collected only with this program.)
    try
    {
        std::thread ([child] {
            int status = 0;
            while (::waitpid (child, &status, 0) < 0 && errno == EINTR)
            {
            }
        }).detach();
    }
    catch (const std::system_error&)
    {
    }
    return true;
}
} // namespace marrowick::platform
