#pragma once

#include "audio/effects/reverb/FeedbackNetworkEngine.h"

namespace Tidewrack
{

// The Duskline reverb: eight modulated lines that feed back through a normalised Hadamard matrix
// and two rotation layers whose angles follow the character; each line has its own all-pass,
// three-band decay filter and soft saturation inside the loop.
// Line i's length is its base length x (0.5 + 1.5 x size).
class DusklineEngine final : public FeedbackNetworkEngine<8, 4>
{
public:
    DusklineEngine();

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

private:
    void render (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;
    void updateCoefficients (float size, float tone, float lowDecay, float character) noexcept;
    [[gnu::always_inline]] inline void feedbackMatrix (const Quad* r, Quad* v) const noexcept;

    Quad cos1 = broadcast (1.0f), sin1 {}, cos2 = broadcast (1.0f), sin2 {};
    float designedFor = -1.0f;  // the character the rotations, all-passes and LFO rates were made for

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DusklineEngine)
};

} // namespace Tidewrack
