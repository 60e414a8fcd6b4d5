#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// The local sound cache: "cache/<artifact id>.wav" in the client state folder.
juce::File soundCacheFile (const juce::File& clientStateFolder, const juce::String& artifactId);

// Largest audio file the cache and the source checks accept.
constexpr juce::int64 maxSoundFileBytes = 256 * 1024 * 1024;

// Succeeds when the file holds exactly the expected content and opens as a mono or stereo WAV.
[[nodiscard]] juce::Result verifyCachedAudio (const juce::File& file, const juce::String& expectedSha256);
} // namespace marrowick
