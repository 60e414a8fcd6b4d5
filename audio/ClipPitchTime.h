#pragma once

#include "audio/PitchTimeProcessor.h"
#include "model/Project.h"

#include <atomic>

namespace marrowick::lab
{
// A clip's pitch and length are changed by rendering its source range once, offline, into a WAV file
// of the package's pitch/time cache ("cache/pt/<key>.wav", 32-bit float at the project rate); the
// mix then plays that file, found by the clip's processedSha256. The source is never changed.

struct PitchTimeRender
{
    bool ok = false;        // a verified file of the expected length is in place
    bool reused = false;    // the file was already in the cache (before or during the render)
    bool extreme = false;   // the settings lie in the exploratory zone
    juce::String error;     // failure sentence
    juce::String cacheKey;
    juce::String sha256;    // of the cache file
    juce::String status;    // "cached", or the processor's mode
    juce::File file;        // the cache file
    int64_t frames = 0;
    int32_t channels = 0;
    float peak = 0.0f;      // largest absolute sample of the file
    double elapsedMs = 0.0; // from the start of the call to a successful end
    // A damaged or wrong-length file that stood at the key's name in the package's cache and was
    // moved aside under this name (which no lookup ever reads) so the key could be rendered anew.
    juce::File setAside;
};

// The fixed seed of every clip render.
inline constexpr uint32_t clipPitchTimeSeed = 0x5eed0001u;

// The processor request of a clip's settings at the project rate, and the clip render's limits.
PitchTimeRequest clipPitchTimeRequest (const PitchTimeSettings& settings, int32_t outputRate);
PitchTimeLimits clipPitchTimeLimits();

// The content key: the recipe id of this asset, range and request, with "-rev" when reversed.
juce::String clipPitchTimeCacheKey (const Asset& asset, int64_t sourceIn, int64_t sourceOut, int32_t outputRate,
                                    const PitchTimeSettings& settings);

// folder/"cache"/"pt"/key + ".wav".
juce::File pitchTimeCacheFile (const juce::File& folder, const juce::String& cacheKey);

// Time ratio < 0.75 or > 1.5, or a shift beyond 12 semitones.
bool isExtremePitchTime (const PitchTimeSettings& settings);

// The settings with the render's cache key, hash, length and channels.
PitchTimeSettings adoptPitchTimeRender (PitchTimeSettings settings, const PitchTimeRender& render);

// The asset record through which a render is loaded like any asset.
Asset makePitchTimeAsset (const PitchTimeSettings& settings, int32_t projectRate);

// Renders (or finds in the package's cache) the clip's processed audio. New renders go into the
// staging folder when one is given, never into the package directly. The cancel flag may be null.
PitchTimeRender renderClipPitchTime (const juce::File& packageFolder, const Asset& asset, int64_t sourceIn,
                                     int64_t sourceOut, int32_t outputRate, const PitchTimeSettings& settings,
                                     const std::atomic<bool>* cancelFlag, const juce::File& stagingFolder);
} // namespace marrowick::lab
