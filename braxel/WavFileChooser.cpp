/*
 * Shows the native open and save dialogs for WAV files without blocking. Both public calls go
 * through launch, which differs only in flags and starting file, and the answer comes back later
 * through the callback.
 */
#include "braxel/WavFileChooser.h"

namespace marrowick
{
namespace
{
class DesktopWavChooser : public WavFileChooser
{
public:
    void chooseWavToOpen (const juce::String& title, std::function<void (const juce::File&)> chosen) override
    {
        launch (title, {}, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, std::move (chosen));
    }

    void chooseWavToSave (const juce::String& title, const juce::File& suggestion,
                          std::function<void (const juce::File&)> chosen) override
    {
        // No overwrite question: the export itself never replaces a file and says so.
        launch (title, suggestion, juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                std::move (chosen));
    }

private:
    void launch (const juce::String& title, const juce::File& initial, int flags, std::function<void (const juce::File&)> chosen)
    {
        // The member keeps the dialog object alive after launch returns, since launchAsync does
        // not wait. Assigning a new one destroys the previous chooser.
        chooser = std::make_unique<juce::FileChooser> (title, initial, "*.wav");
        chooser->launchAsync (flags, [chosen = std::move (chosen)] (const juce::FileChooser& c) {
            // A dismissed dialog yields an empty File, which is passed on, so the callback has to
            // test for it.
            if (chosen)
                chosen (c.getResult());
        });
    }

    std::unique_ptr<juce::FileChooser> chooser;
};
} // namespace

std::unique_ptr<WavFileChooser> makeDesktopWavChooser() { return std::make_unique<DesktopWavChooser>(); }
} // namespace marrowick
