#pragma once

// The audio routines as they were before they were made fast, kept to check that the fast ones give
// the same samples, bit for bit.
#include "audio/effects/EffectDsp.h"
#include "audio/MixSnapshot.h"

#include <cstdint>
#include <memory>

namespace reference
{
// One channel, a Kaiser-windowed sinc read from the shared table: the kernel worked out for every tap.
void resample (const float* source, std::int64_t sourceFrames, int sourceRate, float* destination,
               std::int64_t destinationFrames, int destinationRate);

// The channel equaliser, sample by sample through the four bands; twelve parameters.
std::unique_ptr<marrowick::lab::EffectDsp> createChannelEqDsp();

// The stereo filter, its coefficient worked out from the gliding cutoff at every sample.
std::unique_ptr<marrowick::lab::EffectDsp> createStereoFilterDsp();

// The largest magnitude in a block, one sample at a time.
float peakOf (const float* x, int32_t n);

// Adds one voice to the block buffers for timeline frames blockStart .. blockStart + n - 1, frame by
// frame with its fades.
void readVoice (const marrowick::lab::MixClip& v, int64_t blockStart, int32_t n, float* left, float* right);
} // namespace reference
