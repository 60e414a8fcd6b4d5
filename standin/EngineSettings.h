#pragma once

#include "core/Outcome.h"

#include <juce_core/juce_core.h>

#include <string>

namespace marrowick::standin
{
// What the engine takes from the relocated configuration the client wrote (MW_ENGINE_CONFIG).
struct EngineSettings
{
    juce::File libraryRoot;   // where kept sounds live
    juce::File assetRoot;     // where the model files live
    std::string device = "cpu";
    std::string defaultAdapter = "full-v1";
    int queueMax = 4;         // queued plus running jobs

    // The settings, or a sentence when the file cannot be read or misses a required path.
    static Outcome<EngineSettings> read (const juce::File& configFile);
};
} // namespace marrowick::standin
