#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace juce
{
class Component;
}

namespace marrowick::lab
{
// The desktop services sounds leave the LAB through: the save chooser of exports, the clipboard of
// files, the drag of files out of the program and showing a file in the file browser. The desktop
// form is the program's; tests answer with their own.
class LabOutServices
{
public:
    virtual ~LabOutServices() = default;

    // A native save chooser filtered to "*.wav", proposing `proposal`; opening one replaces one
    // still open. `chosen` runs on the message thread with the file, or none when dismissed.
    virtual void chooseWavToSave (const juce::String& title, const juce::File& proposal,
                                  std::function<void (const juce::File&)> chosen) = 0;
    // Puts the files on the clipboard as files; false when the clipboard refused them.
    virtual bool copyFilesToClipboard (const juce::StringArray& absolutePaths) = 0;
    // Starts a drag of the files (a copy, nothing moves) out of the program from `source`; `ended`
    // runs when it ends. False when no drag could start.
    virtual bool dragFilesOut (const juce::StringArray& absolutePaths, juce::Component* source, std::function<void()> ended) = 0;
    // Shows the file's folder in the system's file browser; false when nothing could be started.
    virtual bool revealFile (const juce::File& file) = 0;
};

// The native chooser, the clipboard's "text/uri-list" text, the framework's external file drag and
// the platform's file browser.
std::shared_ptr<LabOutServices> makeDesktopOutServices();
} // namespace marrowick::lab
