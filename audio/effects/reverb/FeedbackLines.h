#pragma once

#include "audio/effects/reverb/BandDecayFilter.h"
#include "audio/effects/reverb/DecayTimes.h"
#include "audio/effects/reverb/LineAllPass.h"
#include "audio/effects/reverb/ModulatedLine.h"

#include <array>

namespace Tidewrack
{

// The lines of a feedback delay network, each with its own all-pass, three-band decay filter and
// soft saturation in the loop, as Duskline and Lumet wire them.
template <int count>
struct FeedbackLines
{
    std::array<ModulatedLine, count> lines;
    std::array<LineAllPass, count> allPasses;
    std::array<BandDecayFilter, count> decayFilters;

    void reset() noexcept
    {
        for (auto& l : lines)
            l.reset();
        for (auto& a : allPasses)
            a.reset();
        for (auto& f : decayFilters)
            f.reset();
    }

    // Line i asks for baseMs[i] x scale milliseconds.
    static float lengthFor (float baseMs, float scale, double sampleRate) noexcept { return baseMs * 0.001f * scale * (float) sampleRate; }
    void requestLengths (const std::array<float, count>& baseMs, float scale, double sampleRate) noexcept
    {
        for (int i = 0; i < count; ++i)
            lines[(size_t) i].requestLength (lengthFor (baseMs[(size_t) i], scale, sampleRate));
    }
    void jumpToRequestedLengths() noexcept
    {
        for (auto& l : lines)
            l.jumpToRequestedLength();
    }

    // Each line's band gains for a pass through the delay it uses now.
    void setDecay (const DecayTimes& t, double sampleRate) noexcept
    {
        const auto crossovers = BandDecayFilter::crossoversFor (sampleRate, t.lowHz, t.highHz);
        for (int i = 0; i < count; ++i)
        {
            const float d = std::max (lines[(size_t) i].delayInUse(), 1.0f) / (float) sampleRate;
            decayFilters[(size_t) i].set (crossovers, loopGainFor (d, t.low), loopGainFor (d, t.mid), loopGainFor (d, t.high));
        }
    }

    // The rest of the loop for line i: its all-pass, decay filter and saturation, then the input.
    void feed (int i, float fromMatrix, float input) noexcept
    {
        const float y = allPasses[(size_t) i].process (fromMatrix);
        const float z = decayFilters[(size_t) i].process (y);
        lines[(size_t) i].write (juce::dsp::FastMathApproximations::tanh (z) + input);
    }
};

} // namespace Tidewrack
