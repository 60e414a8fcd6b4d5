#pragma once

#include "audio/BounceResult.h"
#include "audio/MixSnapshot.h"
#include "model/Project.h"

#include <atomic>
#include <functional>

namespace marrowick::lab
{
// Called on the rendering thread after every block: the frames rendered so far and the most the
// render can reach (the range plus the longest tail; a tail that falls silent ends sooner).
using RenderProgress = std::function<void (int64_t framesDone, int64_t framesPlanned)>;

// Renders a frozen project copy through the mix snapshot built from it (offline: no node cache,
// not dry) into the new stereo 32-bit float WAV `target`, at the project rate, with the same
// render code as playback, then writes its provenance sidecar. Never overwrites a file, never
// renders silence for missing media and leaves nothing half-written: the samples go into the
// sibling "<target>.part", which is moved onto the target (never replacing a file) once complete.
// A set cancelFlag (polled before every block) ends it with nothing written; null cannot cancel.
// The snapshot must not be playing anywhere else: one snapshot serves one render.
BounceResult bounceOffline (const Project& project, const MixSnapshot& snapshot, const juce::File& target,
                            const std::atomic<bool>* cancelFlag, const RenderProgress& progress = {});

// The render's sentences, for callers that compare or show them.
namespace bounce_text
{
inline constexpr const char* emptyRange = "Nothing to bounce: the project has no audible clips.";
inline constexpr const char* targetExists = "The bounce file already exists; LAB never overwrites a render.";
inline constexpr const char* noFolder = "The render folder could not be created.";
inline constexpr const char* notCreated = "The bounce file could not be created.";
inline constexpr const char* noWriter = "The WAV writer could not be created.";
inline constexpr const char* cancelled = "Bounce cancelled. Nothing was written.";
inline constexpr const char* writeFailed = "Writing the bounce failed (disk full?). Nothing was kept.";
inline constexpr const char* flushFailed = "The bounce could not be flushed to disk.";
inline constexpr const char* notFinalised = "The bounce could not be finalised.";
inline constexpr const char* provenanceFailed = "The bounce was written but its provenance record failed.";

// "<N> audible clip(s) have missing media. ..."
juce::String missingMedia (size_t clips);
} // namespace bounce_text

// Render block and stream buffer of an offline render; a tail ends after half a second of silence
// (blocks whose largest sample is below the threshold).
inline constexpr int32_t renderBlockFrames = 8192;
inline constexpr size_t renderStreamBufferBytes = 16384;
inline constexpr float tailSilenceThreshold = 1.0e-5f;
} // namespace marrowick::lab
