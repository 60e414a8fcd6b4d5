#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace marrowick::lab
{

// One entry of the LAB source lists.
struct SourceItem
{
    enum Kind : int32_t
    {
        plainFile = 0,
        librarySound = 1,   // fetched from the engine before use when the file is missing
        projectRender = 2,
        engineSound = 3     // fetched from the engine before use when the file is missing
    };

    int32_t kind = plainFile;
    juce::File file;
    juce::String id;  // the file's SHA-256, or the Library artifact id
    juce::String title;
    juce::String detail;
    double durationSeconds = 0.0;
};

} // namespace marrowick::lab
