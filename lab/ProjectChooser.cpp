/*
 * Shows the native file dialog without blocking and passes its result on to the caller's callback.
 */
#include "lab/ProjectChooser.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick::lab
{
namespace
{
class DesktopProjectChooser final : public ProjectChooser
{
public:
    void chooseProject (const juce::File& startFolder, std::function<void (const juce::File&)> chosen) override
    {
        // Replacing the chooser closes one still open; its callback does not run.
        chooser = std::make_unique<juce::FileChooser> ("Open LAB project (.kestrap folder)", startFolder, "*.kestrap;project.json", true);
        // Directories must be selectable as well as files, because a project package is itself a
        // folder.
        chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::canSelectDirectories,
                              [done = std::move (chosen)] (const juce::FileChooser& c) {
                                  if (done)
                                      done (c.getResult());
                              });
    }

private:
    // Held as a member because launchAsync returns while the dialog is still open; a local chooser
    // would be destroyed at once and take the dialog with it.
    std::unique_ptr<juce::FileChooser> chooser;
};
} // namespace

std::shared_ptr<ProjectChooser> makeDesktopProjectChooser() { return std::make_shared<DesktopProjectChooser>(); }
} // namespace marrowick::lab
