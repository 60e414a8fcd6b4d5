/*
 * Gives the LAB's output services their desktop form through JUCE: an asynchronous save dialog,
 * the system clipboard, external file drags and the file browser. Callers get it as a
 * LabOutServices and never see the class.
 */
#include "lab/FileClipboard.h"
#include "lab/LabOutServices.h"
#include "lab/RevealFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick::lab
{
namespace
{
class DesktopOutServices final : public LabOutServices
{
public:
    void chooseWavToSave (const juce::String& title, const juce::File& proposal, std::function<void (const juce::File&)> chosen) override
    {
        // Kept as a member because launchAsync returns while the dialog is still open, and the
        // chooser must outlive it. A further call replaces the previous chooser.
        chooser = std::make_unique<juce::FileChooser> (title, proposal, "*.wav", true);
        // Never warn about replacing: the caller refuses an existing file itself.
        chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                              [chosen = std::move (chosen)] (const juce::FileChooser& c) {
                                  // Cancelling also ends up here, with an empty File, so the
                                  // callback must check for that.
                                  if (chosen)
                                      chosen (c.getResult());
                              });
    }

    bool copyFilesToClipboard (const juce::StringArray& absolutePaths) override
    {
        if (absolutePaths.isEmpty())
            return false;
        juce::SystemClipboard::copyTextToClipboard (uriListText (absolutePaths));
        return true;
    }

    bool dragFilesOut (const juce::StringArray& absolutePaths, juce::Component* source, std::function<void()> ended) override
    {
        // The false forbids moving: the receiving application may only copy the files.
        return juce::DragAndDropContainer::performExternalDragDropOfFiles (absolutePaths, false, source, std::move (ended));
    }

    bool revealFile (const juce::File& file) override { return revealFileInBrowser (file); }

private:
    std::unique_ptr<juce::FileChooser> chooser;
};
} // namespace

std::shared_ptr<LabOutServices> makeDesktopOutServices()
{
    return std::make_shared<DesktopOutServices>();
}
} // namespace marrowick::lab
