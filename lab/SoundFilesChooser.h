#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace marrowick::lab
{
// The chooser through which WAV files are picked to become sounds of the LAB project. Opening one
// replaces (and so closes) one that is still open. `chosen` runs on the message thread with the
// chosen files, none when the chooser was dismissed. Tests answer with their own.
class SoundFilesChooser
{
public:
    virtual ~SoundFilesChooser() = default;
    virtual void chooseSoundFiles (std::function<void (const juce::Array<juce::File>&)> chosen) = 0;
};

inline constexpr const char* addSoundsChooserTitle = "Add sounds to LAB";

// The native chooser titled "Add sounds to LAB": no start location, "*.wav", several files.
std::unique_ptr<SoundFilesChooser> makeDesktopSoundFilesChooser();
} // namespace marrowick::lab
