#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace marrowick::lab
{

// The channel gains last applied to a strip (or the master); shared by successive snapshots so a
// gain change ramps over one block instead of jumping. Written by the rendering thread only.
struct StripState
{
    StripState() = default;

    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    bool initialised = false;

    // Applies the target gains to a block, ramping linearly from the stored ones.
    void process (float targetLeft, float targetRight, float* left, float* right, int32_t frames) noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StripState)
};

} // namespace marrowick::lab
