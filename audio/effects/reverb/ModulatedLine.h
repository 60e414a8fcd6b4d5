#pragma once

#include "audio/effects/reverb/FastSine.h"
#include "audio/effects/reverb/Glide.h"
#include "audio/effects/reverb/LinearDelayLine.h"

#include <algorithm>
#include <limits>

namespace Tidewrack
{

// One feedback line of a delay network: a fractional delay whose length glides to the size's
// target and swings with its own slow sine. The delays of a run of samples are worked out ahead
// (they depend on the controls alone, not on the signal), with the LFO sines four at a time; each
// sample then reads first and the engine writes one sample, so a delay of d returns what was
// written d samples before.
class ModulatedLine
{
public:
    // The most samples planDelays takes at once.
    static constexpr int maxPlan = 16;

    ModulatedLine() = default;

    // Room for maxSeconds, the length glide, length 1, the LFO rate and phase.
    void prepare (double sampleRate, double maxSeconds, double glideSeconds, float lfoRateHz, float lfoPhase);
    // Clears the delay memory; the delay used counts from the length glide's present value.
    void reset() noexcept;

    // The length the size asks for, in samples; glides there unless it is the present target.
    void requestLength (float samples) noexcept;
    // Ends the glide at the requested length.
    void jumpToRequestedLength() noexcept { jumpTo (length, requestedLength); }

    // Steps the length glide and the LFO through n samples (1 .. maxPlan) and gives each sample's
    // delay: max(1, length + length x sin(phase) x depth[i]), depth being a fraction of the length;
    // returns the smallest. delays holds n rounded up to a multiple of four.
    float planDelays (const float* depth, int n, float* delays) noexcept
    {
        jassert (n >= 1 && n <= maxPlan);
        float base[maxPlan], phases[maxPlan] {}, sines[maxPlan];
        if (length.isSmoothing())
            for (int i = 0; i < n; ++i)
                base[i] = length.getNextValue();
        else
            std::fill (base, base + n, length.getTargetValue());
        const float step = rate * twoPiOverRate;
        for (int i = 0; i < n; ++i)
        {
            phase += step;
            if (phase >= juce::MathConstants<float>::twoPi)
                phase -= juce::MathConstants<float>::twoPi;
            phases[i] = phase;
        }
        fastSines (phases, sines, n);
        float smallest = std::numeric_limits<float>::max();
        for (int i = 0; i < n; ++i)
        {
            delays[i] = std::max (1.0f, base[i] + base[i] * sines[i] * depth[i]);
            smallest = std::min (smallest, delays[i]);
        }
        for (int i = n; i % 4 != 0; ++i)
            delays[i] = 1.0f;
        currentDelay = delays[n - 1];
        return smallest;
    }

    // One sample's read at a delay from planDelays, then its write.
    float read (float delay) noexcept { return line.popSample (delay); }
    void write (float sample) noexcept { line.pushSample (sample); }
    // The reads of n samples, then their writes, when every delay is at least n and n is at most
    // a quarter of the line's size (canRunAhead).
    void readAhead (const float* delays, int n, float* out) noexcept { line.popSamples (delays, n, out); }
    void writeAll (const float* samples, int n) noexcept { line.pushSamples (samples, n); }
    bool canRunAhead (int n) const noexcept { return n <= line.size() / 4; }

    float delayInUse() const noexcept { return currentDelay; }
    float presentLength() const noexcept { return length.getCurrentValue(); }
    float targetLength() const noexcept { return length.getTargetValue(); }
    void setRate (float hz) noexcept { rate = hz; }
    float lfoRate() const noexcept { return rate; }

private:
    LinearDelayLine line;
    LinearGlide length;
    float requestedLength = 1.0f;
    float currentDelay = 1.0f;
    float phase = 0.0f;
    float rate = 0.0f;
    float twoPiOverRate = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulatedLine)
};

} // namespace Tidewrack
