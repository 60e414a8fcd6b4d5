#include "audio/effects/reverb/PitchShiftVoice.h"

#include "audio/effects/reverb/FastSine.h"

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

void PitchShiftVoice::plan (int n) noexcept
{
    jassert (n >= 1 && n <= maxPlan);
    if (buffer.size() < 2)
        return;  // process passes the input through without stepping anything
    float angles[maxPlan] {}, cosines[maxPlan];
    const float span = std::max (maxDelay - minDelay, 1.0f);
    const int size = (int) buffer.size();
    int index = writeIndex;  // where process will have moved it, sample by sample
    float k = std::abs (1.0f - ratio.getCurrentValue()), advance = k / span;
    for (int i = 0; i < n; ++i)
    {
        auto& s = planned[(size_t) i];
        if (++index == size)
            index = 0;
        if (ratio.isSmoothing())
        {
            k = std::abs (1.0f - ratio.getNextValue());
            advance = k / span;
        }
        s.shifting = ! (k < 0.000001f);
        if (! s.shifting)
            continue;
        phase += advance;
        if (phase >= 1.0f)
            phase -= 1.0f;
        float phase2 = phase + 0.5f;
        if (phase2 >= 1.0f)
            phase2 -= 1.0f;
        const bool up = ratio.getCurrentValue() > 1.0f;
        s.a = tapAt (index, up ? maxDelay - span * phase : minDelay + span * phase);
        s.b = tapAt (index, up ? maxDelay - span * phase2 : minDelay + span * phase2);
        angles[i] = juce::MathConstants<float>::twoPi * phase;
    }
    fastSines (angles, cosines, n, 1);
    for (int i = 0; i < n; ++i)
    {
        auto& s = planned[(size_t) i];
        s.weightA = (1.0f - cosines[i]) * 0.5f;
        s.weightB = 1.0f - s.weightA;
    }
}

} // namespace Tidewrack
