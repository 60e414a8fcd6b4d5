#pragma once

// The Duskline, Lumet and Onnefold reverb engines as they were before they were made fast: every
// block a function of its own, one sample at a time, the libm sine and cosine at every sample and
// the framework's IIR filters for the input diffusion. The fast engines are checked against them.
#include "audio/effects/reverb/ReverbEngine.h"

#include <memory>

namespace reference
{
// The modulation's sine (the lines' LFOs, Onnefold's tank LFOs, the pitch voices' crossfade):
// the libm one, as the engines had it, or the engines' fast sine, which leaves the restructured
// arithmetic alone to compare.
enum class LfoSine
{
    libm,
    fast
};

std::unique_ptr<Tidewrack::IEngine> createDusklineEngine (LfoSine sine);
std::unique_ptr<Tidewrack::IEngine> createLumetEngine (LfoSine sine);
std::unique_ptr<Tidewrack::IEngine> createOnnefoldEngine (LfoSine sine);
} // namespace reference
