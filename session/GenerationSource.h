#pragma once

#include "session/GenerationOptions.h"

#include <array>

namespace marrowick
{
// The sound a variation, inpaint or continue works on.
struct GenerationSource
{
    juce::String artifactId;
    juce::String title;
    juce::String sha256;
    juce::String sampleClass;
    juce::String modelId;
    juce::File file;
    double duration = 0.0;
    std::array<float, 256> peaks {};
    bool valid = false;

    bool operator== (const GenerationSource&) const = default;
};

// Source paths are taken only when absolute.
bool isAbsoluteSourcePath (const juce::String& path);

// Peaks and the valid flag are never stored: a read source must be verified again.
juce::var writeGenerationSource (const GenerationSource& source);
GenerationSource readGenerationSource (const juce::var& value);

// Copies the source's identity into the options' source fields; nothing else changes.
void setSource (GenerationOptions& options, const GenerationSource& source);

// Keeps an inpaint or continue region inside a source of the given length.
void fitRegionToSource (GenerationOptions& options, double duration);
} // namespace marrowick
