#pragma once

#include "audio/effects/reverb/ControlSmoothers.h"
#include "audio/effects/reverb/DiffuserChain.h"
#include "audio/effects/reverb/FeedbackLines.h"
#include "audio/effects/reverb/ReverbEngine.h"

#include <algorithm>
#include <array>

namespace Tidewrack
{

// What the engines built on a feedback network of count lines share: the network between a left
// and a right input diffuser, the glided controls, and line lengths that follow the size. Line i
// asks for its base length x (smallestScale + scaleRange x size) milliseconds.
template <int count>
class FeedbackNetworkEngine : public IEngine
{
public:
    static constexpr int lineCount = count;

    struct Sizing
    {
        std::array<float, count> baseMs;
        float smallestScale, scaleRange;
    };

    // The network, the diffusers and the update cadence; an engine with more state adds its own.
    void reset() override
    {
        network.reset();
        leftDiffuser.reset();
        rightDiffuser.reset();
        controls.resetCounter();
    }
    void setParameters (const EngineParameters& parameters) final { controls.setTargets (parameters); }

    // Line i's length for the size, in samples.
    float requestedLengthOf (int i, float size) const noexcept
    {
        return FeedbackLines<count>::lengthFor (sizing.baseMs[(size_t) i], sizeScale (size), sampleRate);
    }
    const ModulatedLine& line (int i) const noexcept { return network.lines[(size_t) i]; }

protected:
    explicit FeedbackNetworkEngine (const Sizing& s) noexcept : sizing (s) {}

    void setSize (float size) noexcept { network.requestLengths (sizing.baseMs, sizeScale (size), sampleRate); }

    double sampleRate = 44100.0;
    FeedbackLines<count> network;
    DiffuserChain leftDiffuser, rightDiffuser;
    ControlSmoothers controls;

private:
    float sizeScale (float size) const noexcept { return sizing.smallestScale + sizing.scaleRange * std::clamp (size, 0.0f, 1.0f); }

    const Sizing sizing;
};

} // namespace Tidewrack
