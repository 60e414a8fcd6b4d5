#include "audio/effects/reverb/PitchShiftVoice.h"

#include <algorithm>
#include <cmath>

namespace Tidewrack
{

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

float PitchShiftVoice::tap (float delay) const noexcept
{
    const int size = (int) buffer.size();
    float position = (float) writeIndex - delay;
    while (position < 0.0f)
        position += (float) size;
    while (position >= (float) size)
        position -= (float) size;
    const int k = std::min ((int) position, size - 1);
    const float frac = position - (float) k;
    const float a = buffer[(size_t) k];
    const float b = buffer[(size_t) ((k + 1) % size)];
    return a + (b - a) * frac;
}

float PitchShiftVoice::process (float x) noexcept
{
    const int size = (int) buffer.size();
    if (size < 2)
        return x;
    buffer[(size_t) writeIndex] = x;
    writeIndex = (writeIndex + 1) % size;
    const float r = ratio.getNextValue();
    const float k = std::abs (1.0f - r);
    if (k < 0.000001f)
        return x;
    const float span = std::max (maxDelay - minDelay, 1.0f);
    phase += k / span;
    if (phase >= 1.0f)
        phase -= 1.0f;
    float phase2 = phase + 0.5f;
    if (phase2 >= 1.0f)
        phase2 -= 1.0f;
    const bool up = r > 1.0f;
    const float delayA = up ? maxDelay - span * phase : minDelay + span * phase;
    const float delayB = up ? maxDelay - span * phase2 : minDelay + span * phase2;
    const float w = (1.0f - std::cos (juce::MathConstants<float>::twoPi * phase)) * 0.5f;
    return tap (delayA) * w + tap (delayB) * (1.0f - w);
}

} // namespace Tidewrack
