#pragma once

#include "audio/effects/reverb/ControlSmoothers.h"
#include "audio/effects/reverb/DiffuserChain.h"
#include "audio/effects/reverb/FeedbackLines.h"
#include "audio/effects/reverb/ReverbEngine.h"

namespace Tidewrack
{

// The Duskline reverb: eight modulated lines that feed back through a normalised Hadamard matrix
// and two rotation layers whose angles follow the character; each line has its own all-pass,
// three-band decay filter and soft saturation inside the loop.
class DusklineEngine final : public IEngine
{
public:
    static constexpr int lineCount = 8;

    DusklineEngine() = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void setParameters (const EngineParameters& parameters) override;

    // Line i's length for the size, in samples: its base length x (0.5 + 1.5 x size).
    float requestedLengthOf (int line, float size) const noexcept;
    const ModulatedLine& line (int i) const noexcept { return network.lines[(size_t) i]; }

private:
    void setSize (float size) noexcept;
    void updateCoefficients (float size, float tone, float lowDecay, float character) noexcept;
    inline void feedbackMatrix (const float* r, float* v) const noexcept;

    double sampleRate = 44100.0;
    FeedbackLines<lineCount> network;
    DiffuserChain leftDiffuser, rightDiffuser;
    ControlSmoothers controls;
    float cos1 = 1.0f, sin1 = 0.0f, cos2 = 1.0f, sin2 = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DusklineEngine)
};

} // namespace Tidewrack
