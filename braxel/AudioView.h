#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace marrowick
{
// What the preview reports about one requested sound.
struct AudioView
{
    juce::String name;           // the file's name with extension
    juce::String error;          // empty when the sound loaded
    juce::File file;
    double duration = 0.0;       // seconds; 0 when the checks failed
    std::vector<float> peaks;    // 256 values in 0..1 when the file was read, else empty

    bool operator== (const AudioView&) const = default;
};
} // namespace marrowick
