#pragma once

#include "audio/effects/reverb/FeedbackNetworkEngine.h"
#include "audio/effects/reverb/PitchShiftVoice.h"

namespace Tidewrack
{

// The Lumet reverb: six modulated lines that feed back through a Householder matrix, with a
// fifth-up and an octave-up voice inside the loop whose amounts follow the character (shimmer).
// Line i's length is its base length x (0.6 + 1.4 x size).
class LumetEngine final : public FeedbackNetworkEngine<6, 2>
{
public:
    LumetEngine();

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    struct Shimmer
    {
        float fifth, octave;
    };
    // The amounts of the two voices for a character.
    static Shimmer shimmerFor (float character) noexcept;

    const PitchShiftVoice& fifthVoice() const noexcept { return fifth; }

private:
    void render (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;
    void updateCoefficients (float size, float tone, float lowDecay) noexcept;

    PitchShiftVoice fifth { 1.4983071f, 0.125f }, octave { 2.0f, 0.625f };
    float shimmerCharacter = 0.0f;  // the character the amounts below were worked out for
    Shimmer shimmer { 0.0f, 0.0f };
    std::array<Shimmer, maxRun> amounts {};  // for each sample of the run under way

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumetEngine)
};

} // namespace Tidewrack
