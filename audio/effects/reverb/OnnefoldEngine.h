#pragma once

#include "audio/effects/reverb/BandDecayFilter.h"
#include "audio/effects/reverb/ControlSmoothers.h"
#include "audio/effects/reverb/DiffuserChain.h"
#include "audio/effects/reverb/Glide.h"
#include "audio/effects/reverb/LinearDelayLine.h"
#include "audio/effects/reverb/ReverbEngine.h"
#include "audio/effects/reverb/SchroederAllPass.h"

#include <array>

namespace Tidewrack
{

// The Onnefold reverb: a figure-eight of two long modulated tank lines, cross-coupled through a
// rotation; each side runs through four Schroeder all-passes and a three-band decay filter whose
// gains count the all-passes' group delay. The input enters in mid/side form after six
// all-passes per side; the output cross-mixes both tanks and adds 15 % of the diffused input.
class OnnefoldEngine final : public IEngine
{
public:
    static constexpr int stageCount = 4;

    OnnefoldEngine() = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void setParameters (const EngineParameters& parameters) override;

    // Stage k of side 0 (left, feeds line A) or 1 (right, feeds line B), in samples.
    int stageLength (int side, int stage) const noexcept { return stages[(size_t) side][(size_t) stage].length(); }
    float allPassGain() const noexcept { return g; }
    float tankLengthA() const noexcept { return lengthA.getCurrentValue(); }
    float tankLengthB() const noexcept { return lengthB.getCurrentValue(); }
    // The seconds of one pass through a side at a band (125, 1000 or 8000 Hz column) with the
    // tank delay and the present all-pass gain.
    float loopSeconds (int side, float frequencyHz, float tankDelay) const noexcept;

private:
    void setSize (float size) noexcept;
    // rotationPhase: the third LFO's phase at the updating sample.
    void updateCoefficients (float size, float tone, float lowDecay, float character, float delayA, float delayB,
                             float rotationPhase) noexcept;

    double sampleRate = 44100.0;
    DiffuserChain<6> leftDiffuser, rightDiffuser;
    LinearDelayLine lineA, lineB;
    LinearGlide lengthA, lengthB;
    float phase1 = 0.0f, phase2 = juce::MathConstants<float>::pi, phase3 = 0.37f;
    std::array<std::array<SchroederAllPass, stageCount>, 2> stages;
    std::array<std::array<std::array<float, 3>, stageCount>, 2> cosines {};  // [side][stage][band]
    float g = 0.0f;
    float cos2Theta = 0.0f, sin2Theta = 1.0f;
    std::array<BandDecayFilter, 2> decayFilters;
    ControlSmoothers controls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnnefoldEngine)
};

} // namespace Tidewrack
