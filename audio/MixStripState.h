#pragma once

#include <cstdint>

namespace marrowick::lab
{

// The channel gains last applied to a strip (or the master); shared by successive snapshots so a
// gain change ramps over one block instead of jumping. Written by the rendering thread only.
struct StripState
{
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    bool initialised = false;

    // Applies the target gains to a block, ramping linearly from the stored ones.
    void process (float targetLeft, float targetRight, float* left, float* right, int32_t frames) noexcept;
};

} // namespace marrowick::lab
