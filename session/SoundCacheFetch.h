#pragma once

#include "session/GenerationHost.h"
#include "session/SoundItemLists.h"
#include "core/Verdict.h"

namespace marrowick
{
// Makes the item's audio local (verified cache file, else a download); sets file and cached. The
// HTTP status of the download (0 when none ran) goes to `httpStatus` when given.
Verdict fetchArtifactAudio (GenerationHost& host, SoundItem& item, int* httpStatus);

// Reads the artifact's metadata from the engine (stored in the map) and, when asked, its audio. A
// failure for want of the lease carries no sentence: the user's message stays as it was.
Verdict fetchArtifact (GenerationHost& host,
                       ArtifactMetadata& metadata,
                       const juce::String& artifactId,
                       SoundItem& item,
                       bool withAudio,
                       int* httpStatus);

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
