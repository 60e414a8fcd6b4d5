/*
 * Sets up the buffer, delay window and ratio glide that plan and process then run on.
 */
#include "audio/effects/reverb/PitchShiftVoice.h"

#include <algorithm>
#include <cmath>

namespace Tidewrack
{

// Keeps the fraction alone, so -0.25 becomes 0.75: plan wraps the sweep by a single subtraction.
PitchShiftVoice::PitchShiftVoice (float pitchRatio, float windowPhase) noexcept
    : targetRatio (std::clamp (pitchRatio, 0.5f, 2.0f)), initialPhase (windowPhase - std::floor (windowPhase))
{
}

void PitchShiftVoice::prepare (double rate)
{
    sampleRate = rate > 1.0 ? rate : 44100.0;
    ratio.reset (glideSteps (0.05, sampleRate));
    jumpTo (ratio, 1.0f);
    glideTo (ratio, targetRatio);
    // At 48 kHz 3842 samples, above the longest delay of 3840, as plan's single wrap needs.
    buffer.assign ((size_t) std::max (64, (int) std::ceil (0.08 * sampleRate) + 2), 0.0f);
    minDelay = (float) (0.01 * sampleRate);
    maxDelay = (float) (0.08 * sampleRate);
    writeIndex = 0;
    phase = initialPhase;
}

void PitchShiftVoice::reset() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writeIndex = 0;
    phase = initialPhase;
}

} // namespace Tidewrack
