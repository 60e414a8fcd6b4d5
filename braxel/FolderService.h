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

// The native chooser; the folder opens through the platform's file browser service.
std::unique_ptr<FolderService> makeDesktopFolderService();
} // namespace marrowick
