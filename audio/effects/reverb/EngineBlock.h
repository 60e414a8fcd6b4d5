#pragma once

#include <juce_dsp/juce_dsp.h>

namespace Tidewrack
{

// The channels of a context as the engines read them: left is channel 0; right is channel 1,
// or nullptr for a one-channel block (whose right input is then the left one, and whose right
// output is not written). frames is 0 when there is nothing to do.
struct EngineBlock
{
    float* left = nullptr;
    float* right = nullptr;
    int frames = 0;

    explicit EngineBlock (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
    {
        auto& block = context.getOutputBlock();
        if (block.getNumChannels() == 0 || block.getNumSamples() == 0)
            return;
        left = block.getChannelPointer (0);
        right = block.getNumChannels() > 1 ? block.getChannelPointer (1) : nullptr;
        frames = (int) block.getNumSamples();
    }
};

} // namespace Tidewrack
