#pragma once

#include "audio/effects/reverb/FastSine.h"
#include "audio/effects/reverb/Glide.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Tidewrack
{

// A two-tap delay-line pitch shifter: two read taps sweep across a window of 10 to 80 ms half a
// sweep apart, and a raised-cosine crossfade hides each tap's jump back. The sweep depends on the
// ratio's glide alone, so the taps' delays and crossfade weights of a run of samples are worked
// out ahead (plan), the cosines four at a time; each sample then writes and reads (process).
class PitchShiftVoice
{
public:
    // The most samples plan takes at once.
    static constexpr int maxPlan = 16;

    // ratio: the pitch ratio (limited to 0.5..2); windowPhase: where the sweep starts after a reset.
    PitchShiftVoice (float ratio, float windowPhase) noexcept;

    // Allocates the buffer; the ratio glides from unison to the voice's ratio over 50 ms.
    void prepare (double sampleRate);
    // Empty buffer, write index 0, the sweep back at its starting phase; the ratio stays.
    void reset() noexcept;

    // Steps the ratio glide and the sweep through the next n samples (1 .. maxPlan).
    void plan (int n) noexcept;
    // Sample i of the last plan, in order: writes x and returns the shifted signal (x itself
    // while the ratio is unison).
    float process (int i, float x) noexcept
    {
        const int size = (int) buffer.size();
        if (size < 2)
            return x;
        buffer[(size_t) writeIndex] = x;
        if (++writeIndex == size)
            writeIndex = 0;
        if (! planned.shifting[i])
            return x;
        const float* b = buffer.data();
        const float a0 = b[planned.indexA[i]], a1 = b[planned.nextA[i]];
        const float b0 = b[planned.indexB[i]], b1 = b[planned.nextB[i]];
        return (a0 + (a1 - a0) * planned.fracA[i]) * planned.weightA[i] + (b0 + (b1 - b0) * planned.fracB[i]) * planned.weightB[i];
    }
    // One sample planned and processed.
    float process (float x) noexcept
    {
        plan (1);
        return process (0, x);
    }

    int bufferSize() const noexcept { return (int) buffer.size(); }
    float minimumDelay() const noexcept { return minDelay; }
    float maximumDelay() const noexcept { return maxDelay; }
    float currentRatio() const noexcept { return ratio.getCurrentValue(); }

private:
    // The run of samples from plan: whether the ratio is away from unison, and for the two taps
    // where they read (between buffer[index] and buffer[next] at frac) and their weights.
    struct Plan
    {
        alignas (16) int indexA[maxPlan], nextA[maxPlan], indexB[maxPlan], nextB[maxPlan];
        alignas (16) float fracA[maxPlan], fracB[maxPlan], weightA[maxPlan], weightB[maxPlan];
        bool shifting[maxPlan];
    };

    const float targetRatio;
    const float initialPhase;
    double sampleRate = 44100.0;
    LinearGlide ratio;
    std::vector<float> buffer;
    int writeIndex = 0;
    float phase = 0.0f;
    float minDelay = 0.0f, maxDelay = 0.0f;
    Plan planned {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchShiftVoice)
};

// Inline, so that it is built into each form of the engine that runs it.
[[gnu::always_inline]] inline void PitchShiftVoice::plan (int n) noexcept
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
