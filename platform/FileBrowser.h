#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::platform
{
// Showing a folder in the desktop's file browser, the one way the program does it: the opener
// (xdg-open here) is started directly, never through a shell, with the folder's path as its one
// argument, so no character of the path is read as a command.

// The first xdg-open on the search path (absolute folders only) that may be run, or none.
juce::File findXdgOpen (const juce::String& searchPath);

// Starts the opener found on PATH for an existing folder and reaps it whenever it ends (it may run
// as long as the browser it started), so no finished opener lingers. False when the folder is not
// a directory or nothing could be started.
bool openFolderInFileBrowser (const juce::File& folder);
} // namespace marrowick::platform
