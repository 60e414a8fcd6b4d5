#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace marrowick
{
// The desktop's WAV file choosers of the workspace: one to open a source, one to name an export.
// Opening one replaces a chooser that is still open. `chosen` runs on the message thread with the
// file, or with none when the chooser was dismissed. Tests answer with their own.
class WavFileChooser
{
public:
    virtual ~WavFileChooser() = default;

    virtual void chooseWavToOpen (const juce::String& title, std::function<void (const juce::File&)> chosen) = 0;
    virtual void chooseWavToSave (const juce::String& title, const juce::File& suggestion,
                                  std::function<void (const juce::File&)> chosen) = 0;
};

// The native choosers, filtered to "*.wav".
std::unique_ptr<WavFileChooser> makeDesktopWavChooser();
} // namespace marrowick
