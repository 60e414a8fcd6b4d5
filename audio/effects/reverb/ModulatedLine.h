#pragma once

#include "audio/effects/reverb/Glide.h"
#include "audio/effects/reverb/LinearDelayLine.h"

namespace Tidewrack
{

// One feedback line of a delay network: a fractional delay whose length glides to the size's
// target and swings with its own slow sine. Each sample reads first, then the engine writes one
// sample, so a delay of d returns what was written d samples before.
class ModulatedLine
{
public:
    ModulatedLine() = default;

    // Room for maxSeconds, the length glide, length 1, the LFO rate and phase.
    void prepare (double sampleRate, double maxSeconds, double glideSeconds, float lfoRateHz, float lfoPhase);
    // Clears the delay memory; the delay used counts from the length glide's present value.
    void reset() noexcept;

    // The length the size asks for, in samples; glides there unless it is the present target.
    void requestLength (float samples) noexcept;
    // Ends the glide at the requested length.
    void jumpToRequestedLength() noexcept { jumpTo (length, requestedLength); }

    // One sample's modulated read with the depth as a fraction of the length.
    float read (float depth) noexcept
    {
        const float base = length.getNextValue();
        phase += rate * twoPiOverRate;
        if (phase >= juce::MathConstants<float>::twoPi)
            phase -= juce::MathConstants<float>::twoPi;
        currentDelay = std::max (1.0f, base + base * std::sin (phase) * depth);
        return line.popSample (currentDelay);
    }
    void write (float sample) noexcept { line.pushSample (sample); }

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
