#pragma once

#include "audio/effects/reverb/ControlSmoothers.h"
#include "audio/effects/reverb/DiffuserChain.h"
#include "audio/effects/reverb/EngineBlock.h"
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

    struct FrameOutput
    {
        float left, right;
    };

    // The sample loop: each sample glides the controls, hands them to update on every 16th for new
    // coefficients, diffuses the input and writes what frame (controls, diffused left, diffused
    // right) returns.
    template <typename Update, typename Frame>
    void processFrames (const juce::dsp::ProcessContextReplacing<float>& context, Update&& update, Frame&& frame) noexcept
    {
        const EngineBlock block (context);
        if (block.frames == 0)
            return;
        const juce::ScopedNoDenormals noDenormals;
        for (int n = 0; n < block.frames; ++n)
        {
            const auto s = controls.next();
            if (controls.countSample())
                update (s);

            const float inL = block.left[n];
            const float inR = block.right != nullptr ? block.right[n] : inL;
            const float xL = leftDiffuser.process (inL);
            const float xR = rightDiffuser.process (inR);
            const FrameOutput out = frame (s, xL, xR);
            block.left[n] = out.left;
            if (block.right != nullptr)
                block.right[n] = out.right;
        }
    }

    double sampleRate = 44100.0;
    FeedbackLines<count> network;
    DiffuserChain leftDiffuser, rightDiffuser;
    ControlSmoothers controls;

private:
    float sizeScale (float size) const noexcept { return sizing.smallestScale + sizing.scaleRange * std::clamp (size, 0.0f, 1.0f); }

    const Sizing sizing;
};

} // namespace Tidewrack
