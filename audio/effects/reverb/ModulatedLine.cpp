/*
 * Holds the set-up and length requests of one modulated delay line; prepare sizes its memory, so
 * it must run before any audio does.
 */
#include "audio/effects/reverb/ModulatedLine.h"

namespace Tidewrack
{

void ModulatedLine::prepare (double sampleRate, double maxSeconds, double glideSeconds, float lfoRateHz, float lfoPhase)
{
    line.setMaximumDelayInSamples ((int) std::ceil (maxSeconds * sampleRate));
    length.reset (glideSteps (glideSeconds, sampleRate));
    jumpTo (length, 1.0f);
    requestedLength = 1.0f;
    currentDelay = 1.0f;
    rate = lfoRateHz;
    phase = lfoPhase;
    twoPiOverRate = (float) (juce::MathConstants<double>::twoPi / sampleRate);
}

void ModulatedLine::reset() noexcept
{
    line.reset();
    // Floored at 1 sample, as the LFO formula is; the glide and the LFO phase carry on.
    currentDelay = std::max (1.0f, length.getCurrentValue());
}

void ModulatedLine::requestLength (float samples) noexcept
{
    requestedLength = samples;
    glideTo (length, samples);
}

} // namespace Tidewrack
