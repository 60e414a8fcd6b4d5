#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace marrowick
{
// The desktop's folder services: the native folder chooser and showing a folder in the file
// browser. Tests answer them with their own.
class FolderService
{
public:
    virtual ~FolderService() = default;

    // Asks for a folder, starting in `initialFolder` (none: where the chooser starts by itself);
    // `chosen` runs on the message thread with the folder, or with none when the chooser was
    // dismissed.
    virtual void chooseFolder (const juce::String& title, const juce::File& initialFolder,
                               std::function<void (const juce::File&)> chosen) = 0;

    // Shows the folder in the system's file browser; false when nothing could be started.
    virtual bool openFolder (const juce::File& folder) = 0;
};

// The native chooser; on Linux the folder opens through xdg-open, started without a shell with
// the path as its one argument, when xdg-open is on the PATH.
std::unique_ptr<FolderService> makeDesktopFolderService();

// The xdg-open on the PATH, or none.
juce::File findXdgOpen (const juce::String& searchPath);
} // namespace marrowick
