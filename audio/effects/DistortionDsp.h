#pragma once

#include "audio/effects/EffectDsp.h"

namespace marrowick::lab
{

// The "Distortion" insert: a gliding drive gain into one of seven shapers (0 tape, 1 tube, 2 diode,
// 3 hard clip, 4 bit crush, 5 rate reduce, 6 wavefold), a tone shelf and a wet/dry mix.
std::unique_ptr<EffectDsp> createDistortionDsp();

// One input sample through the shaper at a drive, with a flat tone, full mix and no sample-and-hold:
// the curve the editor draws.
float distortionTransfer (int32_t algorithm, float input, float driveDb, float bitDepth);

} // namespace marrowick::lab
