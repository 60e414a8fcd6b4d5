#pragma once

#include "audio/effects/reverb/Glide.h"

#include <array>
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

} // namespace Tidewrack
