#pragma once

#include "platform/NewFileStream.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace marrowick::lab
{
// A new WAV file of 32-bit float samples, written by the framework's WAV writer through a buffered
// stream whose every failure is kept (a full disk, a failed flush), so the caller learns of it
// and can delete the file. The file is created by open and must not exist before.
class FloatWavFile
{
public:
    FloatWavFile() = default;
    ~FloatWavFile();

    enum class Failure
    {
        none,
        notCreated,  // the file could not be created
        noWriter     // the WAV writer could not be created (the file was created and is removed)
    };

    // Creates the file through a stream buffer of bufferBytes.
    Failure open (const juce::File& file, double sampleRate, int channels, size_t bufferBytes);

    // Appends frames of every channel; false once any write has failed.
    bool write (const float* const* channels, int frames);

    // Completes the header, flushes everything to the disk and closes the file. On failure the
    // file is still there: remove() deletes it.
    [[nodiscard]] juce::Result finish();

    // Closes the file (when open) and deletes it, if this object created it and it is still there.
    void remove();

    // True while the path still names the file this object created.
    bool isStillAt (const juce::File& path) const { return stream != nullptr && stream->isStillAt (path); }

private:
    juce::File file;
    std::unique_ptr<platform::NewFileStream> stream;
    std::unique_ptr<juce::AudioFormatWriter> writer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloatWavFile)
};
} // namespace marrowick::lab
