#pragma once

#include "session/GenerationHost.h"
#include "session/SoundItemLists.h"

namespace marrowick
{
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

// The handler of a play request: makes a known sound playable and publishes what changed. A failed
// request that is not quiet records the sound's id and counts up.
void ensurePlayable (GenerationHost& host,
                     SoundItemLists& lists,
                     const juce::String& artifactId,
                     bool quiet,
                     juce::String& userMessage,
                     juce::String& playFailureId,
                     juce::uint64& playFailureCounter);
} // namespace marrowick
