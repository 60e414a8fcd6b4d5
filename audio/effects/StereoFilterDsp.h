#pragma once

#include "audio/effects/EffectDsp.h"

namespace marrowick::lab
{

// The "Stereo Filter" insert: drive stage, resonant state-variable filter with five responses, mix.
std::unique_ptr<EffectDsp> createStereoFilterDsp();

// The filter's gain in dB at a frequency (drive, character and mix left out); type 0 low pass,
// 1 high pass, 2 band pass, 3 notch, anything else peak.
double stereoFilterMagnitudeDb (int32_t type, double cutoffHz, double resonance, double frequencyHz, double sampleRate);

} // namespace marrowick::lab
