#pragma once

#include "audio/effects/reverb/Glide.h"
#include "audio/effects/reverb/ReverbEngine.h"

#include <algorithm>

namespace Tidewrack
{

// The four glided controls of an engine and the cadence of its coefficient updates: every
// sample advances the controls; every 16th sample asks for new coefficients.
class ControlSmoothers
{
public:
    static constexpr int updateInterval = 16;

    struct Values
    {
        float size, tone, lowDecay, character;
    };

    // Glide lengths for the rate (20, 20, 25 and 40 ms) and the values 0.5, 0.5, 0.5 and 0.
    void prepare (double sampleRate) noexcept;
    // The clamped size, tone, low decay and character become the targets.
    void setTargets (const EngineParameters& parameters) noexcept;
    // One sample's step of all four.
    Values next() noexcept
    {
        return { size.getNextValue(), tone.getNextValue(), lowDecay.getNextValue(), character.getNextValue() };
    }
    // The steps of the next n samples, as n calls of next would give them.
    void next (Values* out, int n) noexcept
    {
        if (size.isSmoothing() || tone.isSmoothing() || lowDecay.isSmoothing() || character.isSmoothing())
            for (int i = 0; i < n; ++i)
                out[i] = next();
        else
            std::fill (out, out + n, Values { size.getTargetValue(), tone.getTargetValue(), lowDecay.getTargetValue(), character.getTargetValue() });
    }
    // Counts a sample; true on every 16th.
    bool countSample() noexcept
    {
        if (++counter < updateInterval)
            return false;
        counter = 0;
        return true;
    }
    void resetCounter() noexcept { counter = 0; }
    // Counts n samples, none of which may be the 16th but the first (true when it is).
    bool countSamples (int n) noexcept
    {
        jassert (n <= (counter == updateInterval - 1 ? updateInterval : updateInterval - 1 - counter));
        const bool first = countSample();
        counter += n - 1;
        return first;
    }
    // The samples still to come before the one that asks for new coefficients (0: the next one does).
    int samplesBeforeUpdate() const noexcept { return updateInterval - 1 - counter; }

    LinearGlide size, tone, lowDecay, character;

private:
    int counter = 0;
};

} // namespace Tidewrack
