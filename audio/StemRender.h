#pragma once

#include "audio/BounceResult.h"
#include "audio/MixSnapshot.h"
#include "audio/OfflineBounce.h"
#include "model/Project.h"

#include <atomic>
#include <memory>

namespace marrowick::lab
{
// One track rendered as it sounds in the mix (its inserts, channel EQ, gain and pan; mute, solo,
// the other tracks and the master left out), from time zero to the end of the whole project so
// that every stem of a project lines up. Stems are cached by a key computed from the stem
// project's content: a stem whose key is unchanged is not rendered again.

// Built where the project and its decoded media live, then handed to one background job.
struct StemPlan
{
    Project project;                        // the stem project
    std::shared_ptr<MixSnapshot> snapshot;  // its offline snapshot; none when already rendered or empty
    juce::File file;                        // "<cacheKey>.wav" in the stem cache; empty for an empty plan
    juce::String cacheKey;                  // 32 lower-case hex digits
    juce::String title;                     // "<project title> - <track name> stem" ("<track name> stem" untitled)
    bool alreadyRendered = false;           // the cached stem was there at planning time
};

// The project with only a copy of that track (mute and solo cleared, everything else kept), the
// master neutral (0 dB, no inserts, default EQ switched off) and no render range. Without such a
// track, the project without tracks.
Project makeStemProject (const Project& project, const juce::String& trackId);

// The cache key of the track's stem: what decides its sound (the stem project's document without
// its identity, time stamps, revision and view state), the whole project's end and its tempo.
juce::String stemCacheKey (const Project& project, const juce::String& trackId);

// A cached stem is its WAV together with the sidecar that names it a stem of that key; a WAV
// without one (a render cut short before its sidecar) is rendered again.
bool isCachedStem (const juce::File& file, const juce::String& cacheKey);

// An empty plan (empty file) when the track does not exist or there is no stem cache folder.
StemPlan planStem (const Project& project, const juce::String& trackId, const DecodedAssetMap& media, const juce::File& stemCacheFolder);

// Renders the plan on a background thread, or answers at once when the stem is cached; on success
// the sidecar also records the stem ("stem": track, key and policy).
BounceResult renderStem (const StemPlan& plan, const std::atomic<bool>* cancelFlag, const RenderProgress& progress = {});

namespace stem_text
{
inline constexpr const char* trackGone = "That track no longer exists.";
inline constexpr const char* notPrepared = "The stem could not be prepared.";
inline constexpr const char* noClips = "That track has no clips: there is no stem to render.";
} // namespace stem_text
} // namespace marrowick::lab
