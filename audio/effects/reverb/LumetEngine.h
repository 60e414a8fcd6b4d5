#pragma once

#include "audio/effects/reverb/ControlSmoothers.h"
#include "audio/effects/reverb/DiffuserChain.h"
#include "audio/effects/reverb/FeedbackLines.h"
#include "audio/effects/reverb/PitchShiftVoice.h"
#include "audio/effects/reverb/ReverbEngine.h"

namespace Tidewrack
{

// The Lumet reverb: six modulated lines that feed back through a Householder matrix, with a
// fifth-up and an octave-up voice inside the loop whose amounts follow the character (shimmer).
class LumetEngine final : public IEngine
{
public:
    static constexpr int lineCount = 6;

    LumetEngine() = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void setParameters (const EngineParameters& parameters) override;

    struct Shimmer
    {
        float fifth, octave;
    };
    // The amounts of the two voices for a character.
    static Shimmer shimmerFor (float character) noexcept;

    float requestedLengthOf (int line, float size) const noexcept;
    const ModulatedLine& line (int i) const noexcept { return network.lines[(size_t) i]; }
    const PitchShiftVoice& fifthVoice() const noexcept { return fifth; }

private:
    void setSize (float size) noexcept;
    void updateCoefficients (float size, float tone, float lowDecay) noexcept;

    double sampleRate = 44100.0;
    FeedbackLines<lineCount> network;
    DiffuserChain leftDiffuser, rightDiffuser;
    PitchShiftVoice fifth { 1.4983071f, 0.125f }, octave { 2.0f, 0.625f };
    ControlSmoothers controls;
    float shimmerCharacter = 0.0f;  // the character the amounts below were worked out for
    Shimmer shimmer { 0.0f, 0.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumetEngine)
};

} // namespace Tidewrack
