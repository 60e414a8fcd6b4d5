#pragma once

#include "audio/effects/EffectDsp.h"

#include <array>
#include <atomic>
#include <vector>

namespace marrowick::lab
{

// One live insert effect or channel equaliser of the mix: its processor plus the parameter
// hand-over from the message thread, a one-block bypass crossfade and peak meters.
class EffectNode
{
public:
    static constexpr int32_t maxParams = 32;
    static constexpr int32_t maxBlock = 256;

    // live: created for the playing mix, so an active effect fades in over its first block.
    EffectNode (juce::String id, juce::String kind, const std::vector<float>& values, bool bypass, double sampleRate, bool live);

    // Message thread: copies up to paramCount values, then raises paramsDirty (release).
    void setParams (const std::vector<float>& values);

    // Audio thread: one block; frames beyond 256 are not touched.
    void process (float* left, float* right, int32_t frames) noexcept;
    // Audio thread: clears the processor's signal state; no crossfade follows.
    void reset() noexcept;

    float takePeakIn() noexcept;
    float takePeakOut() noexcept;
    bool hasProcessor() const noexcept { return processor != nullptr; }

    const juce::String id;
    const juce::String kind;
    const double sampleRate;
    const std::unique_ptr<EffectDsp> processor;
    const int32_t paramCount;
    std::array<std::atomic<float>, maxParams> params {};
    std::atomic<bool> paramsDirty { false };
    std::atomic<bool> bypass { false };
    std::atomic<float> peakIn { 0.0f };
    std::atomic<float> peakOut { 0.0f };
    std::atomic<bool> settled { false };

private:
    float wet = 1.0f;  // audio thread only: 1 fully processed, 0 fully dry
    std::array<float, maxBlock> dryLeft {};
    std::array<float, maxBlock> dryRight {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectNode)
};

} // namespace marrowick::lab
