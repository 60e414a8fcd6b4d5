#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <limits>

namespace Tidewrack
{

// A value that moves to a new target in equal steps.
using LinearGlide = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

// A glide of this many seconds takes floor(seconds x rate) steps.
inline int glideSteps (double seconds, double sampleRate) { return (int) std::floor (seconds * sampleRate); }

// Retargets the glide unless the new target equals the present one within float tolerance, so
// a repeated value never restarts a glide that is under way.
inline void glideTo (LinearGlide& glide, float target) noexcept
{
    const float present = glide.getTargetValue();
    const float difference = std::abs (target - present);
    if (difference <= std::numeric_limits<float>::min()
        || difference <= std::numeric_limits<float>::epsilon() * std::max (std::abs (target), std::abs (present)))
        return;
    glide.setTargetValue (target);
}

// Jumps to a value at once, keeping the glide length.
inline void jumpTo (LinearGlide& glide, float value) noexcept { glide.setCurrentAndTargetValue (value); }

} // namespace Tidewrack
