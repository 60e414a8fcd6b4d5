#pragma once

#include "audio/effects/reverb/ReverbEngine.h"

namespace Tidewrack
{

// The Classic reverb: the framework's reverb with its dry level at 0.
//
// The framework glides its levels, damping and feedback over 10 ms from wherever they stand, and
// a fresh instance starts with a dry level of 0.8 and its own default wet level and width; its
// reset clears only the buffers. Left alone, a fresh engine would pass up to 0.8 of its input into
// the wet path for the first 10 ms. So the values set before the first processed block after a
// prepare or reset hold from the first sample, and only later changes glide.
class LegacyEngine final : public IEngine
{
public:
    LegacyEngine() = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void setParameters (const EngineParameters& parameters) override;

    const juce::Reverb::Parameters& frameworkParameters() const noexcept { return reverbParameters; }

private:
    // Sizing the framework reverb again for the same rate allocates nothing, clears its buffers
    // and ends every glide at its target.
    void settle();

    juce::dsp::Reverb reverb;
    juce::Reverb::Parameters reverbParameters;
    juce::dsp::ProcessSpec spec { 44100.0, 256, 2 };
    bool fresh = true;  // nothing processed since the last prepare or reset

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LegacyEngine)
};

} // namespace Tidewrack
