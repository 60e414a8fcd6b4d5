#pragma once

#include "model/SharedJson.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace marrowick::lab
{

// Fixed tables the project refers to; their order matters (a new track's colour is picked by index).
inline constexpr std::array<const char*, 5> trackColourTokens { "orange", "cyan", "yellow", "neutral", "aqua" };
inline constexpr std::array<const char*, 3> fadeCurveNames { "linear", "equal-power", "s-curve" };
inline constexpr std::array<const char*, 4> assetSourceKinds { "local", "marrowick-artifact", "render", "project-copy" };

// The channel id that addresses the master bus; every other channel id is a track id.
inline const juce::String masterChannelId { "MASTER" };

// An insert chain holds at most this many effects.
inline constexpr int maxInsertChainLength = 8;

bool isTrackColourToken (const juce::String& token);
bool isFadeCurveName (const juce::String& name);
bool isAssetSourceKind (const juce::String& kind);

struct EqBand
{
    double frequencyHz = 1000.0;
    double gainDb = 0.0;
    double q = 1.0;

    bool operator== (const EqBand&) const = default;
};

struct ChannelEq
{
    bool on = false;
    std::array<EqBand, 4> bands { EqBand { 80.0, 0.0, 0.707 },
                                  EqBand { 400.0, 0.0, 1.0 },
                                  EqBand { 2500.0, 0.0, 1.0 },
                                  EqBand { 10000.0, 0.0, 0.707 } };

    // Off, with every band exactly at the default values.
    bool isDefault() const;

    bool operator== (const ChannelEq&) const = default;
};

struct InsertSlot
{
    juce::String instanceId;
    juce::String kind;
    int32_t version = 1;
    bool bypass = false;
    std::vector<float> parameters;  // catalogue order, each value already normalised
    SharedJson extraParameters;     // object of unknown parameter keys (or void when none)
};

struct Clip
{
    juce::String clipId;
    juce::String assetSha256;
    juce::String fadeCurve { "linear" };
    int64_t timelineStartFrame = 0;
    int64_t timelineDurationFrames = 0;
    int64_t sourceInFrame = 0;
    int64_t sourceOutFrame = 0;
    int64_t fadeInFrames = 0;
    int64_t fadeOutFrames = 0;
    double gainDb = 0.0;
    bool locked = false;
    SharedJson processors { juce::Array<juce::var>() };
};

struct Track
{
    juce::String trackId;
    juce::String name;
    juce::String colorToken { "orange" };
    double gainDb = 0.0;
    double pan = 0.0;
    bool mute = false;
    bool solo = false;
    std::vector<Clip> clips;
    std::vector<InsertSlot> inserts;
    ChannelEq channelEq;
};

struct Asset
{
    juce::String sha256;
    juce::String path;
    juce::String kind;
    juce::String sourceName;
    juce::String artifactId;
    int32_t sampleRate = 0;
    int32_t channels = 0;
    int64_t frames = 0;
    SharedJson extraProvenance;  // object of the other provenance keys (or void)
};

struct UiState
{
    juce::String mode { "edit" };
    juce::String shelfTab { "clip" };
    juce::String scrollTopTrackId;
    std::vector<juce::String> selectedClipIds;
    int64_t leftFrame = 0;
    double pixelsPerSecond = 100.0;
    SharedJson keptKeys;  // object of every other view-state key (or void); holds "loopEnabled"
};

struct RenderRange
{
    int64_t startFrame = 0;
    int64_t endFrame = 0;

    bool operator== (const RenderRange&) const = default;
};

struct PitchTimeSettings
{
    double pitchSemitones = 0.0;
    double pitchCents = 0.0;
    double timeRatio = 1.0;
    int64_t targetFrames = -1;
    bool bypass = false;
    juce::String processorId;
    juce::String cacheKey;
    juce::String processedSha256;
    int64_t processedFrames = 0;
    int32_t processedChannels = 0;
    double sourceBpm = 0.0;
    bool followTempo = false;
    bool reverse = false;
};

struct Project
{
    juce::String projectId;
    juce::String title { "Untitled" };
    juce::String createdAt;
    juce::String updatedAt;
    int32_t projectSampleRate = 44100;
    int32_t minimumReaderVersion = 1;
    int32_t numerator = 4;
    int32_t denominator = 4;
    std::optional<double> tempoBpm;
    bool hasTimeSignature = false;
    std::optional<RenderRange> renderRange;
    int64_t revision = 0;
    double masterGainDb = 0.0;
    std::vector<InsertSlot> masterInserts;
    ChannelEq masterEq;
    std::vector<Asset> assets;
    std::vector<Track> tracks;
    UiState uiState;
    SharedJson extensions;  // unknown top-level extension data
};

// Derived records, computed on demand and never stored.
struct TempoGrid
{
    double bpm = 120.0;
    int32_t numerator = 4;
    int32_t denominator = 4;
};

struct Crossfade
{
    juce::String firstClipId;
    juce::String secondClipId;
    juce::String trackId;
    int64_t startFrame = 0;
    int64_t lengthFrames = 0;
};

struct ClipCopy
{
    Clip clip;
    int64_t trackOffset = 0;
    int64_t startOffset = 0;
    juce::String sourceTrackName;
};

} // namespace marrowick::lab
