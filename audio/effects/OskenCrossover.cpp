/*
 * Works out the band splitter's filter coefficients and packs them into four-lane pairs.
 * OskenCrossovers::design clamps both frequencies, designs five sections in double and hands them
 * in twos to OskenSectionPair::design. That leaves the running memories alone, so a redesign
 * between frames does not reset the signal; clear zeroes them.
 */
#include "audio/effects/OskenCrossover.h"

#include "audio/effects/OskenParams.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace marrowick::lab
{

void OskenSection::design (Kind kind, double f, double sampleRate) noexcept
{
    const double fs = std::max (sampleRate, 1.0);
    // The upper limit keeps w at or below 0.9 pi, where alpha is still positive: at a rate of
    // 16000 Hz a request for 8000 Hz becomes 7200 Hz.
    f = juce::jlimit (20.0, 0.45 * fs, f);
    const double w = 2.0 * juce::MathConstants<double>::pi * f / fs;
    const double c = std::cos (w);
    const double alpha = std::sin (w) / std::sqrt (2.0);
    const double a0 = 1.0 + alpha;
    switch (kind)
    {
        case lowPass:
            b0 = b2 = (float) ((1.0 - c) / 2.0 / a0);
            b1 = (float) ((1.0 - c) / a0);
            break;
        case highPass:
            b0 = b2 = (float) ((1.0 + c) / 2.0 / a0);
            b1 = (float) (-(1.0 + c) / a0);
            break;
        case allPass:
            // The numerator is the denominator reversed (b0 equals a2, b1 equals a1, b2 is 1),
            // which gives unit gain at every frequency and changes only the phase.
            b0 = (float) ((1.0 - alpha) / a0);
            b1 = (float) (-2.0 * c / a0);
            b2 = 1.0f;
            break;
    }
    a1 = (float) (-2.0 * c / a0);
    a2 = (float) ((1.0 - alpha) / a0);
}

double OskenCrossovers::twoBandSplitHz (float lowHz, float highHz) noexcept
{
    // For example 100 Hz and 2500 Hz split at 500 Hz.
    return std::sqrt (juce::jlimit (60.0, 400.0, (double) lowHz) * juce::jlimit (800.0, 8000.0, (double) highHz));
}

void OskenSectionPair::design (const OskenSection& first, const OskenSection& second) noexcept
{
    b0 = OskenLanes::of (first.b0, first.b0, second.b0, second.b0);
    b1 = OskenLanes::of (first.b1, first.b1, second.b1, second.b1);
    b2 = OskenLanes::of (first.b2, first.b2, second.b2, second.b2);
    a1 = OskenLanes::of (first.a1, first.a1, second.a1, second.a1);
    a2 = OskenLanes::of (first.a2, first.a2, second.a2, second.a2);
}

void OskenCrossovers::design (int32_t bandMode, float lowHz, float highHz, double sampleRate) noexcept
{
    const double low = juce::jlimit (60.0, 400.0, (double) lowHz);
    const double high = juce::jlimit (800.0, 8000.0, (double) highHz);
    const double split = bandMode == osken::twoBands ? twoBandSplitHz (lowHz, highHz) : low;
    OskenSection lowLp, lowHp, highLp, highHp, highAp;
    lowLp.design (OskenSection::lowPass, split, sampleRate);
    lowHp.design (OskenSection::highPass, split, sampleRate);
    highLp.design (OskenSection::lowPass, high, sampleRate);
    highHp.design (OskenSection::highPass, high, sampleRate);
    highAp.design (OskenSection::allPass, high, sampleRate);
    const OskenSection unused { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };  // lanes whose output nobody takes
    lowFirst.design (lowLp, lowHp);
    lowSecond.design (lowLp, lowHp);
    allPassAndMidFirst.design (highAp, highLp);
    // The all-pass is a single section and splitThree stores the low band ahead of this stage, so
    // lanes 0 and 1 need no coefficients from here on.
    midSecond.design (unused, highLp);
    highFirst.design (unused, highHp);
    highSecond.design (unused, highHp);
}

void OskenCrossovers::clear() noexcept
{
    for (auto* stage : { &lowFirst, &lowSecond, &allPassAndMidFirst, &midSecond, &highFirst, &highSecond })
        stage->clear();
}

} // namespace marrowick::lab
