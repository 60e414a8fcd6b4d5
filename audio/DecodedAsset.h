#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace marrowick::lab
{
// One project asset decoded and converted to the project rate; never changed once loaded, shared
// by the mix snapshots and the workspace's asset map.
struct DecodedAsset
{
    DecodedAsset() = default;

    juce::String sha256;
    int32_t channels = 0;
    int32_t sampleRate = 0;          // the project rate the audio was converted to
    int64_t frames = 0;              // length at the project rate
    juce::AudioBuffer<float> audio;  // channels x frames
    std::vector<float> peaks;        // per block of 256 frames: the largest absolute sample of any channel

    static constexpr int framesPerPeak = 256;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DecodedAsset)
};

struct DecodeResult
{
    enum Status : int32_t
    {
        loaded = 0,
        fileMissing = 1,
        hashMismatch = 2,
        failed = 3
    };

    int32_t status = failed;
    juce::String message;
    std::shared_ptr<const DecodedAsset> asset; // set only when loaded
};
} // namespace marrowick::lab
