/*
 * Shows the native file chooser without blocking and passes its results to the caller's function.
 * The object returned by the factory has to outlive the open dialog, since it owns it.
 */
#include "lab/SoundFilesChooser.h"

namespace marrowick::lab
{
namespace
{
class DesktopSoundFilesChooser final : public SoundFilesChooser
{
public:
    void chooseSoundFiles (std::function<void (const juce::Array<juce::File>&)> chosen) override
    {
        // One chooser at a time: the previous one goes with its pending answer.
        chooser = std::make_unique<juce::FileChooser> (addSoundsChooserTitle, juce::File(), "*.wav");
        const auto flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                           | juce::FileBrowserComponent::canSelectMultipleItems;
        // The callback is moved into the lambda because this method returns before the user
        // answers.
        chooser->launchAsync (flags, [chosen = std::move (chosen)] (const juce::FileChooser& c) {
            if (chosen)
                chosen (c.getResults());
        });
    }

private:
    // A member, not a local: destroying a FileChooser ends its dialog.
    std::unique_ptr<juce::FileChooser> chooser;
};
} // namespace

std::unique_ptr<SoundFilesChooser> makeDesktopSoundFilesChooser() { return std::make_unique<DesktopSoundFilesChooser>(); }
} // namespace marrowick::lab
