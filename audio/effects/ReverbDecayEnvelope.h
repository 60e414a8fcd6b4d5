#pragma once

#include <vector>

namespace marrowick::lab
{

// The level in dB (at least -120) of a fresh reverb's wet impulse response in each full window
// of windowMs over the first seconds, for the editor's decay plot; empty with fewer than 8
// parameter values.
std::vector<float> reverbDecayEnvelope (const std::vector<float>& parameters, double sampleRate, double seconds, double windowMs);

} // namespace marrowick::lab
