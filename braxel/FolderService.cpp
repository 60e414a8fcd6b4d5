#include "braxel/FolderService.h"

#include <unistd.h>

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
        chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                              [done = std::move (chosen)] (const juce::FileChooser& c) {
                                  if (done)
                                      done (c.getResult());
                              });
    }

    bool openFolder (const juce::File& folder) override
    {
        if (! folder.isDirectory())
            return false;
        const auto xdgOpen = findXdgOpen (juce::SystemStats::getEnvironmentVariable ("PATH", {}));
        if (xdgOpen == juce::File())
            return false;
        // The path is one argument of its own: nothing in it is read by a shell.
        juce::ChildProcess process;
        return process.start (juce::StringArray { xdgOpen.getFullPathName(), folder.getFullPathName() }, 0);
    }

private:
    std::unique_ptr<juce::FileChooser> chooser;
};
} // namespace

std::unique_ptr<FolderService> makeDesktopFolderService() { return std::make_unique<DesktopFolderService>(); }

juce::File findXdgOpen (const juce::String& searchPath)
{
    for (const auto& dir : juce::StringArray::fromTokens (searchPath, ":", {}))
    {
        if (! juce::File::isAbsolutePath (dir))
            continue;
        const auto candidate = juce::File (dir).getChildFile ("xdg-open");
        if (candidate.existsAsFile() && access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate;
    }
    return {};
}
} // namespace marrowick
