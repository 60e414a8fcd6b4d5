#pragma once

#include "audio/effects/OskenLanes.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace marrowick::lab
{

// The coefficients of one second-order section of the crossovers (Q 1/sqrt 2), float.
struct OskenSection
{
    enum Kind
    {
        lowPass,
        highPass,
        allPass
    };

    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;

    void design (Kind kind, double frequencyHz, double sampleRate) noexcept;
};

// Two sections side by side, each on the left (lanes 0 and 2) and the right (lanes 1 and 3)
// channel, in transposed direct form II with the memories of all four lanes.
struct OskenSectionPair
{
    OskenLanes b0 = OskenLanes::of (0.0f, 0.0f, 0.0f, 0.0f), b1 = b0, b2 = b0, a1 = b0, a2 = b0;
    OskenLanes s1 = b0, s2 = b0;

    // The coefficients of the two sections; memories stay.
    void design (const OskenSection& first, const OskenSection& second) noexcept;
    void clear() noexcept { s1 = s2 = OskenLanes::of (0.0f, 0.0f, 0.0f, 0.0f); }

    OskenLanes process (OskenLanes x) noexcept
    {
        const OskenLanes y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }
};

// The Linkwitz-Riley band splitter of the two- and three-band chains: fourth-order low and high
// passes (two identical sections each) at the low and at the high crossover, and one all-pass at
// the high crossover for the low band of three bands. The high crossover's low pass plus its high
// pass equals exactly that one all-pass, so with it the three bands sum to the input's magnitude.
// Both channels and the sections that work on the same signal run side by side.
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

    // One frame into low left, low right, high left, high right.
    void splitTwo (float left, float right, float* bands) noexcept
    {
        lowSecond.process (lowFirst.process (OskenLanes::of (left, right, left, right))).store (bands);
    }

    // One frame into low left, low right, mid left, mid right, high left, high right.
    void splitThree (float left, float right, float* bands) noexcept
    {
        const OskenLanes lowAndRest = lowSecond.process (lowFirst.process (OskenLanes::of (left, right, left, right)));
        float low[4], mid[4], high[4];
        const OskenLanes allPassedAndMid = allPassAndMidFirst.process (lowAndRest);
        allPassedAndMid.store (low);
        midSecond.process (allPassedAndMid).store (mid);
        highSecond.process (highFirst.process (lowAndRest)).store (high);
        bands[0] = low[0];
        bands[1] = low[1];
        bands[2] = mid[2];
        bands[3] = mid[3];
        bands[4] = high[2];
        bands[5] = high[3];
    }

private:
    // Lanes 0 and 1 the low pass, 2 and 3 the high pass at the low crossover.
    OskenSectionPair lowFirst, lowSecond;
    // At the high crossover, on the rest above the low one (lanes 2 and 3): the low passes to the
    // mid band and the high passes; the all-pass on the low band takes lanes 0 and 1 of the first.
    OskenSectionPair allPassAndMidFirst, midSecond, highFirst, highSecond;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OskenCrossovers)
};

} // namespace marrowick::lab
