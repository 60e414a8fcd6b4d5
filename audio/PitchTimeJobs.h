#pragma once

#include "audio/AuthoringStage.h"
#include "audio/ClipPitchTime.h"
#include "audio/DecodedAsset.h"
#include "audio/MixSnapshot.h"

#include <atomic>
#include <functional>
#include <memory>

namespace marrowick::lab
{
// The two drivers of clip pitch/time renders: the LAB workspace's background job, and the re-render
// of every missing render after a project was opened on the calling thread.

struct PitchTimeJob
{
    enum Kind : int32_t
    {
        preview = 0,     // "Rendering preview..."
        apply = 1,       // "Applying pitch/time..."
        unprocessed = 2, // the original side of an A/B comparison, rendered with neutral settings
        reopen = 3       // re-render after open
    };

    int32_t kind = apply;
    int64_t jobId = 0;   // the workspace's identity of the job
    juce::String clipId;
    juce::File packageFolder;
    Asset asset;         // the clip's source asset
    int64_t sourceIn = 0;
    int64_t sourceOut = 0;
    int32_t projectRate = 0;
    PitchTimeSettings settings;
    std::shared_ptr<const std::atomic<bool>> cancelFlag; // may be null
};

// What the job posts to the message thread. The stage (and with it a staged file) lives until the
// completion has run and lets it go.
struct PitchTimeJobCompletion
{
    int32_t kind = 0;
    int64_t jobId = 0;
    juce::String clipId;
    juce::String assetSha256;
    int64_t sourceIn = 0;
    int64_t sourceOut = 0;
    PitchTimeSettings settings; // as requested
    PitchTimeRender render;
    DecodeResult decode;
    std::shared_ptr<AuthoringStage> stage;
};

// The body of a pitch/time job on the background thread: stages, renders, loads the rendered audio
// at the project rate and answers the completion for the workspace to post.
PitchTimeJobCompletion runPitchTimeJob (const PitchTimeJob& job);

// A render asked for a clip: the clip, its source and range, and the settings.
struct PitchTimeClipRequest
{
    juce::String clipId;
    juce::String assetSha256;
    int64_t sourceIn = 0;
    int64_t sourceOut = 0;
    PitchTimeSettings settings;
};

// One clip rendered after a synchronous open, handed to the workspace's apply-after-open step while
// its staged file still exists (the staging folder is removed right after).
struct RerenderedClip : PitchTimeClipRequest
{
    PitchTimeRender render;
    DecodeResult decode;
};

// Renders, in track and clip order on the calling thread, every clip with active pitch/time whose
// processed audio is missing (no processed hash, or none of `decodedMedia` under it). A clip whose
// staging folder cannot be created is skipped. Answers how many clips were handed to `apply`.
int rerenderMissingPitchTime (const Project& project, const juce::File& packageFolder,
                              const DecodedAssetMap& decodedMedia,
                              const std::function<void (const RerenderedClip&)>& apply);
} // namespace marrowick::lab
