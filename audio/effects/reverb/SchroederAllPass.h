#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace Tidewrack
{

// A delay of L samples wrapped in an all-pass: y = w - g x, and x + g y goes back into the ring.
// With g = 0 it is a plain delay.
class SchroederAllPass
{
public:
    SchroederAllPass() = default;

    // Allocates a zeroed ring of at least one sample.
    void prepare (int lengthSamples)
    {
        ring.assign ((size_t) (lengthSamples < 1 ? 1 : lengthSamples), 0.0f);
        index = 0;
    }
    void reset() noexcept
    {
        for (auto& s : ring)
            s = 0.0f;
        index = 0;
    }
    int length() const noexcept { return (int) ring.size(); }

    float process (float x, float g) noexcept
    {
        const float w = ring[(size_t) index];
        const float y = w - g * x;
        ring[(size_t) index] = x + g * y;
        if (++index == (int) ring.size())
            index = 0;
        return y;
    }

private:
    std::vector<float> ring;
    int index = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SchroederAllPass)
};

} // namespace Tidewrack
