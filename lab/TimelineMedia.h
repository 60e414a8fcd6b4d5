#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace marrowick::lab
{
// One peak (largest absolute sample over all channels) per this many frames of an asset.
inline constexpr int64_t timelinePeakBlock = 256;

// The peaks of one decoded asset, built off the message thread and then only read.
struct TimelinePeaks
{
    std::vector<float> peaks;  // one per timelinePeakBlock frames
    int64_t frames = 0;        // frames of the decoded audio the table was built from
};

// What the workspace knows of an asset's audio.
enum class TimelineMediaState
{
    ready,    // decoded; peaks available
    loading,  // still being decoded
    missing,  // the file is gone
    changed   // the file on disk no longer matches
};

// The workspace's decode states and peak tables, as the timeline reads them while painting. The
// timeline never decodes: a state of "loading" draws its placeholder until the table is there.
class TimelineMediaSource
{
public:
    virtual ~TimelineMediaSource() = default;
    virtual TimelineMediaState mediaState (const juce::String& assetSha256) const = 0;
    // The table of the audio the clip plays (its asset, or its pitch/time render); null when none.
    virtual const TimelinePeaks* peaks (const juce::String& audioSha256) const = 0;
    virtual bool isPitchTimeRenderPending (const juce::String& clipId) const = 0;
};

// Builds the table from decoded channels; for worker threads.
TimelinePeaks buildTimelinePeaks (const float* const* channels, int channelCount, int64_t frames);
} // namespace marrowick::lab
