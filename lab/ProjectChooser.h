#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace marrowick::lab
{
// Asks the user for a LAB project to open: a package folder, or the "project.json" inside one.
// The LAB asks through this, so tests answer it themselves; the desktop form is the native chooser.
class ProjectChooser
{
public:
    virtual ~ProjectChooser() = default;

    // Starts in `startFolder` and returns at once; `chosen` runs later on the message thread with
    // the chosen file or folder, or with none when the chooser was dismissed.
    virtual void chooseProject (const juce::File& startFolder, std::function<void (const juce::File&)> chosen) = 0;
};

// The native chooser "Open LAB project (.kestrap folder)" for "*.kestrap;project.json", taking
// files and folders; one at a time: a new request replaces the chooser still open.
std::shared_ptr<ProjectChooser> makeDesktopProjectChooser();
} // namespace marrowick::lab
