#pragma once

#include "audio/effects/EffectDsp.h"

namespace marrowick::lab
{

// The "reverb" insert: pre-delay, one of four engines chosen by the first parameter (Classic,
// Duskline, Lumet, Onnefold), a mid/side width stage and the wet/dry mix.
std::unique_ptr<EffectDsp> createReverbDsp();

// Samples in each pre-delay ring at a rate: room for 250 ms and the interpolation.
int reverbPreDelayRingLength (double sampleRate);

} // namespace marrowick::lab
