#pragma once

#include "model/Project.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace marrowick::lab
{
// The outcome of adding a WAV file to a project. The fields after `error` are those of the
// project's asset record.
struct ImportResult
{
    bool ok = false;
    juce::String error;
    juce::String sha256;
    juce::String path;       // "assets/<sha256>.wav", relative to the project folder
    juce::String kind;       // "local"
    juce::String sourceName; // the chosen file's name with extension
    juce::String artifactId;
    int32_t sampleRate = 0;
    int32_t channels = 0;
    int64_t frames = 0;
    juce::var extraProvenance;
    bool reused = false;     // an identical managed copy was already there; nothing was copied
};

// Checks a WAV file and stores a verified copy in the project's "assets" folder under its content
// id. Never changes the source; a failure leaves no partial file behind.
ImportResult importWav (const juce::File& sourceFile, const juce::File& projectFolder);

// The project's asset record of a successful import.
Asset assetRecordOf (const ImportResult& imported);
} // namespace marrowick::lab
