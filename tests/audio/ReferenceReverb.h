#pragma once

// The Duskline, Lumet and Onnefold reverb engines as they were before they were made fast: every
// block a function of its own, one sample at a time, the libm sine and cosine at every sample and
// the framework's IIR filters for the input diffusion. The fast engines are checked against them.
#include "audio/effects/reverb/ReverbEngine.h"

#include <memory>

namespace reference
{
// The sines of the modulation (the lines' LFOs, Onnefold's tank LFOs, the pitch voices'
// crossfade) and the powers of the Duskline and Lumet loop gains: libm's, as the engines had
// them; the engines' fast ones (FastSine, FastPower), which leave the restructured arithmetic
// alone to compare; or the correctly rounded values (worked out in doubles), which another
// machine's libm may give as well as this one's.
enum class Maths
{
    libm,
    fast,
    correctlyRounded
};

std::unique_ptr<Tidewrack::IEngine> createDusklineEngine (Maths maths);
std::unique_ptr<Tidewrack::IEngine> createLumetEngine (Maths maths);
std::unique_ptr<Tidewrack::IEngine> createOnnefoldEngine (Maths maths);
} // namespace reference
