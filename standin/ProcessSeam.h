#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace marrowick::standin
{
// The few operating-system services the stand-in programs need that the platform layer does not
// offer (a client never starts a program detached or kills one by id), kept in this one file.

// Starts a program in a session of its own, outliving its starter, with standard input empty and its
// output appended to `logFile`. The child's environment is this program's plus `extraEnvironment`.
// Returns the process id, or -1.
pid_t startDetached (const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& extraEnvironment, const juce::File& logFile);

void killProcess (pid_t pid);

// Every file this process creates from now on is private to the user: the discovery record holds
// the bearer token, and the logs and sounds are the user's own.
void keepFilesPrivate();

// LOCALAPPDATA (filled from XDG_DATA_HOME or ~/.local/share when unset), or empty when not absolute.
juce::File localAppDataFolder();

// Writes the text to a new temporary file beside the target and moves it over the target with
// write-through, so a reader sees the old or the new file, never a partial one.
bool replaceFileAtomically (const juce::File& target, const std::string& text);

inline constexpr const char* startupLockName = "Local\\Marrowick.Engine.Launcher";
} // namespace marrowick::standin
