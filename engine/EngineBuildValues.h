#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// What this client expects of the engine package it was built for. The values are build settings
// (QV_ENGINE_* cache variables); by default the build computes them from the stand-in installation
// it generates, so a default build accepts that installation.
struct EngineBuildValues
{
    juce::String manifestSha256;    // SHA-256 of "assets/manifest.json"
    int manifestEntries = 0;        // entries of its "files" array
    int runtimeFileCount = 0;       // hashed files of "runtime", "qc" and "launcher"
    juce::String runtimeListDigest; // digest of their file list
    juce::String engineCodeDigest;  // the "codeHash" a reusable engine publishes
};

const EngineBuildValues& engineBuildValues();
} // namespace marrowick
