#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <initializer_list>

namespace Tidewrack
{

// A series of second-order all-passes that smears an input before it enters a delay network.
class DiffuserChain
{
public:
    static constexpr int maxStages = 6;

    DiffuserChain() = default;

    // One stage per frequency, in order of processing, all with the same Q (allocates).
    void prepare (double sampleRate, std::initializer_list<float> frequenciesHz, float q);
    void reset() noexcept
    {
        for (int i = 0; i < count; ++i)
            stages[(size_t) i].reset();
    }

    float process (float x) noexcept
    {
        for (int i = 0; i < count; ++i)
            x = stages[(size_t) i].processSample (x);
        return x;
    }

private:
    std::array<juce::dsp::IIR::Filter<float>, maxStages> stages;
    int count = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiffuserChain)
};

} // namespace Tidewrack
