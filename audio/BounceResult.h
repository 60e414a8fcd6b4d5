#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace marrowick::lab
{
// What one offline render left behind; copied to the message thread by the caller.
struct BounceResult
{
    bool ok = false;                  // the WAV was committed and its provenance sidecar written
    juce::String error;               // the failure sentence (empty when ok)
    juce::String sha256;              // of the committed WAV
    juce::File file;                  // the committed WAV
    juce::File provenanceFile;        // its sidecar: the WAV's file name + ".provenance.json"
    int64_t frames = 0;               // the rendered range plus the tail
    int32_t sampleRate = 0;           // the project rate, the WAV's rate
    float peak = 0.0f;                // largest absolute sample written, both channels
    bool oversAboveFullScale = false; // peak > 1.0
    int64_t revision = 0;             // the project revision rendered
    int64_t tailFrames = 0;           // frames written after the end of the range
};
} // namespace marrowick::lab
