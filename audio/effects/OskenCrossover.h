#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace marrowick::lab
{

// One second-order section of the crossovers (Q 1/sqrt 2), float, transposed direct form II, with
// the memories of both channels.
struct OskenSection
{
    enum Kind
    {
        lowPass,
        highPass,
        allPass
    };

    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float s1[2] {}, s2[2] {};

    void design (Kind kind, double frequencyHz, double sampleRate) noexcept;
    void clear() noexcept { s1[0] = s1[1] = s2[0] = s2[1] = 0.0f; }

    float process (float x, int channel) noexcept
    {
        const float y = b0 * x + s1[channel];
        s1[channel] = b1 * x - a1 * y + s2[channel];
        s2[channel] = b2 * x - a2 * y;
        return y;
    }
};

// The Linkwitz-Riley band splitter of the two- and three-band chains: fourth-order low and high
// passes (two identical sections each) at the low and at the high crossover, and one all-pass at
// the high crossover for the low band of three bands. The high crossover's low pass plus its high
// pass equals exactly that one all-pass, so with it the three bands sum to the input's magnitude.
class OskenCrossovers
{
public:
    OskenCrossovers() = default;

    // In two bands the split sits at the geometric mean of the two frequencies (each clamped to
    // its range: 60..400 and 800..8000 Hz); otherwise at the low one. Memories stay.
    void design (int32_t bandMode, float lowHz, float highHz, double sampleRate) noexcept;
    void clear() noexcept;

    // The frequency at which two bands split.
    static double twoBandSplitHz (float lowHz, float highHz) noexcept;

    void splitTwo (float x, int channel, float& low, float& high) noexcept
    {
        low = lowLp[1].process (lowLp[0].process (x, channel), channel);
        high = lowHp[1].process (lowHp[0].process (x, channel), channel);
    }

    void splitThree (float x, int channel, float& low, float& mid, float& high) noexcept
    {
        const float lowBand = lowLp[1].process (lowLp[0].process (x, channel), channel);
        const float rest = lowHp[1].process (lowHp[0].process (x, channel), channel);
        mid = highLp[1].process (highLp[0].process (rest, channel), channel);
        high = highHp[1].process (highHp[0].process (rest, channel), channel);
        low = highAp.process (lowBand, channel);
    }

private:
    OskenSection lowLp[2], lowHp[2], highLp[2], highHp[2], highAp;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OskenCrossovers)
};

} // namespace marrowick::lab
