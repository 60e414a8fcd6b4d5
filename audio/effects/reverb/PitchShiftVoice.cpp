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
    const float span = std::max (maxDelay - minDelay, 1.0f);
    const int size = (int) buffer.size();
    // The taps and weights, four samples at a time (the samples at unison are not read).
    const Quad sizeF = broadcast ((float) size), zero {}, one = broadcast (1.0f), half = broadcast (0.5f);
    const QuadInt sizeI = QuadInt {} + size;
    const auto tap = [&] (Quad delay, QuadInt at, int* firstOut, int* nextOut, float* fracOut) noexcept {
        Quad position = __builtin_convertvector (at, Quad) - delay;
        position = select (position < zero, position + sizeF, position);  // the delay is below the size
        position = select (position >= sizeF, position - sizeF, position);
        QuadInt first = __builtin_convertvector (position, QuadInt);
        first = select (first > sizeI - 1, sizeI - 1, first);
        const Quad frac = position - __builtin_convertvector (first, Quad);
        QuadInt next = first + 1;
        next = select (next == sizeI, QuadInt {}, next);
        __builtin_memcpy (firstOut, &first, sizeof (first));
        __builtin_memcpy (nextOut, &next, sizeof (next));
        __builtin_memcpy (fracOut, &frac, sizeof (frac));
    };
    // The sweep, sample by sample (the write index process will have reached, the phase and the
    // direction), four samples gathered in registers at a time.
    int w = writeIndex;
    float sweep = phase;
    float k = std::abs (1.0f - ratio.getCurrentValue()), advance = k / span;
    for (int i = 0; i < n; i += 4)
    {
        float sweeps[4] {}, rise[4] {};
        int written[4] {};
#pragma GCC unroll 4
        for (int m = 0; m < 4; ++m)
        {
            if (i + m >= n)
                continue;
            if (++w == size)
                w = 0;
            written[m] = w;
            if (ratio.isSmoothing())
            {
                k = std::abs (1.0f - ratio.getNextValue());
                advance = k / span;
            }
            planned.shifting[i + m] = ! (k < 0.000001f);
            if (! planned.shifting[i + m])
                continue;
            sweep += advance;
            if (sweep >= 1.0f)
                sweep -= 1.0f;
            sweeps[m] = sweep;
            rise[m] = ratio.getCurrentValue() > 1.0f ? 1.0f : 0.0f;
        }
        const Quad p { sweeps[0], sweeps[1], sweeps[2], sweeps[3] };
        const Quad u { rise[0], rise[1], rise[2], rise[3] };
        const QuadInt at { written[0], written[1], written[2], written[3] };
        Quad p2 = p + half;
        p2 = select (p2 >= one, p2 - one, p2);
        const QuadInt rising = u != zero;
        const Quad spanQ = broadcast (span), minQ = broadcast (minDelay), maxQ = broadcast (maxDelay);
        tap (select (rising, maxQ - spanQ * p, minQ + spanQ * p), at, planned.indexA + i, planned.nextA + i, planned.fracA + i);
        tap (select (rising, maxQ - spanQ * p2, minQ + spanQ * p2), at, planned.indexB + i, planned.nextB + i, planned.fracB + i);
        const Quad weight = (one - fastSine (juce::MathConstants<float>::twoPi * p, 1)) * 0.5f;
        __builtin_memcpy (planned.weightA + i, &weight, sizeof (weight));
        const Quad other = one - weight;
        __builtin_memcpy (planned.weightB + i, &other, sizeof (other));
    }
    phase = sweep;
}

} // namespace Tidewrack
