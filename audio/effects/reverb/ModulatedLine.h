#pragma once

#include "audio/effects/reverb/Glide.h"
#include "audio/effects/reverb/LinearDelayLine.h"

#include <algorithm>

namespace Tidewrack
{

// One feedback line of a delay network: a fractional delay whose length glides to the size's
// target and swings with its own slow sine. The network works out the delays of a run of samples
// ahead (they depend on the controls alone, not on the signal); each sample then reads first and
// the engine writes one sample, so a delay of d returns what was written d samples before.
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

    // The LFO as the network steps it (FeedbackLines::planDelays): each sample adds the step to
    // the phase and takes 2 pi off once it reaches 2 pi; the delay is then max(1, length + length
    // x sin(phase) x depth), depth being a fraction of the length.
    float lfoPhase() const noexcept { return phase; }
    float lfoStep() const noexcept { return rate * twoPiOverRate; }
    void setLfoPhase (float radians) noexcept { phase = radians; }
    // The length glide through the next n samples.
    void stepLength (int n, float* lengths) noexcept
    {
        if (length.isSmoothing())
            for (int i = 0; i < n; ++i)
                lengths[i] = length.getNextValue();
        else
            std::fill (lengths, lengths + n, length.getTargetValue());
    }
    void setDelayInUse (float delay) noexcept { currentDelay = delay; }
    // Not gliding: every sample's length is the target.
    bool lengthGliding() const noexcept { return length.isSmoothing(); }

    // One sample's read at a delay, then its write.
    float read (float delay) noexcept { return line.popSample (delay); }
    void write (float sample) noexcept { line.pushSample (sample); }
    // The reads of n samples, then their writes, when every delay is at least n and n is at most
    // a quarter of the line's size (canRunAhead).
    void readAhead (const float* delays, int n, float* out) noexcept { line.popSamples (delays, n, out); }
    void writeAll (const float* samples, int n) noexcept { line.pushSamples (samples, n); }
    bool canRunAhead (int n) const noexcept { return n <= line.size() / 4; }
    void prefetch (float delay) const noexcept { line.prefetch (delay); }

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
