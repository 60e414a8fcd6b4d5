/*
 * Puts a shell script named xdg-open at the front of PATH, so that code under test which opens a
 * folder runs the script instead of the desktop's program. The script leaves its arguments and its
 * process id as files beside itself, and the accessors wait for those files before reading them.
 * The destructor puts the earlier PATH back.
 */
#include "support/FakeFolderOpener.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace qvtest
{
namespace
{
// The opener writes each record beside its name and moves it there, so a record seen is whole.
constexpr const char* script = "#!/bin/sh\n"
                               "here=$(dirname \"$0\")\n"
                               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$here/arguments.part\"\n"
                               "mv \"$here/arguments.part\" \"$here/arguments\"\n"
                               "printf '%s' \"$$\" > \"$here/pid.part\"\n"
                               "mv \"$here/pid.part\" \"$here/pid\"\n";

// Used up only when something fails, since waitFor returns as soon as its condition holds.
constexpr auto generousWait = std::chrono::seconds (60);

bool waitFor (const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + generousWait;
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    return true;
}

juce::File waitForRecord (const juce::File& record)
{
    if (! waitFor ([&] { return record.existsAsFile(); }))
    {
        std::fprintf (stderr, "FAILED: the folder opener never ran (no %s)\n", record.getFullPathName().toRawUTF8());
        std::fflush (stderr);
        // Ends the process without destructors or exit handlers, so the message has to be flushed
        // first.
        std::_Exit (1);
    }
    return record;
}
} // namespace

FakeFolderOpener::FakeFolderOpener()
{
    bin.createDirectory();
    const auto opener = bin.getChildFile ("xdg-open");
    opener.replaceWithText (script, false, false, "\n");
    // A search through PATH passes over files that are not executable.
    opener.setExecutePermission (true);
    // The value is copied before setenv, which may invalidate the pointer getenv returned.
    if (const char* path = std::getenv ("PATH"))
        previousPath = path;
    ::setenv ("PATH", (bin.getFullPathName().toStdString() + ":" + previousPath).c_str(), 1);
}

FakeFolderOpener::~FakeFolderOpener()
{
    ::setenv ("PATH", previousPath.c_str(), 1);
}

std::string FakeFolderOpener::argumentsOnceRun() const
{
    // Each argument ends with a newline, so a single argument "/a" reads as "/a\n".
    return waitForRecord (bin.getChildFile ("arguments")).loadFileAsString().toStdString();
}

int FakeFolderOpener::processIdOnceRun() const
{
    return waitForRecord (bin.getChildFile ("pid")).loadFileAsString().getIntValue();
}

bool FakeFolderOpener::processIsGone (int processId)
{
    // A zombie keeps its entry in /proc, so the process must also have been reaped before this
    // gives true.
    const auto entry = juce::File ("/proc/" + juce::String (processId));
    return waitFor ([&] { return ! entry.exists(); });
}
} // namespace qvtest
