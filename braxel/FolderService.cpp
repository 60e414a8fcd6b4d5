/*
 * Answers folder requests with a JUCE file chooser and hands the showing of a folder to the
 * platform call.
 */
#include "braxel/FolderService.h"

#include "platform/FileBrowser.h"

namespace marrowick
{
namespace
{
class DesktopFolderService : public FolderService
{
public:
    void chooseFolder (const juce::String& title, const juce::File& initialFolder,
                       std::function<void (const juce::File&)> chosen) override
    {
        // One chooser at a time: a new request replaces the one still open.
        chooser = std::make_unique<juce::FileChooser> (title, initialFolder, juce::String(), true);
        // Returns at once while the dialog stays open, which is why the chooser is a member and
        // not a local. The lambda owns the moved callback.
        chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                              [done = std::move (chosen)] (const juce::FileChooser& c) {
                                  if (done)
                                      done (c.getResult());
                              });
    }

    bool openFolder (const juce::File& folder) override { return platform::openFolderInFileBrowser (folder); }

private:
    // Kept after the dialog closes, until the next request or the end of the service.
    std::unique_ptr<juce::FileChooser> chooser;
};
} // namespace

std::unique_ptr<FolderService> makeDesktopFolderService() { return std::make_unique<DesktopFolderService>(); }
} // namespace marrowick
