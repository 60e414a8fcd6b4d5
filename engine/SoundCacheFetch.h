#pragma once

#include "engine/GenerationHost.h"
#include "engine/SoundItemLists.h"

namespace marrowick
{
// The sound whose play request failed last, and how many play requests failed.
struct PlayFailure
{
    juce::String artifactId;
    juce::uint64 counter = 0;
};

// Makes the item's audio local (verified cache file, else a download); sets file and cached.
bool fetchArtifactAudio (GenerationHost& host, SoundItem& item, int* httpStatus, juce::String& userMessage);

// Reads the artifact's metadata from the engine (stored in the map) and, when asked, its audio.
bool fetchArtifact (GenerationHost& host,
                    ArtifactMetadata& metadata,
                    const juce::String& artifactId,
                    SoundItem& item,
                    bool withAudio,
                    int* httpStatus,
                    juce::String& userMessage);

// The handler of a play request: makes a known sound playable and publishes what changed.
void ensurePlayable (GenerationHost& host,
                     SoundItemLists& lists,
                     const juce::String& artifactId,
                     bool quiet,
                     juce::String& userMessage,
                     PlayFailure& playFailure);
} // namespace marrowick
