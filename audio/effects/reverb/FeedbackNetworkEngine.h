#pragma once

#include "audio/effects/reverb/ControlSmoothers.h"
#include "audio/effects/reverb/DiffuserChain.h"
#include "audio/effects/reverb/EngineBlock.h"
#include "audio/effects/reverb/FeedbackLines.h"
#include "audio/effects/reverb/ReverbEngine.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Tidewrack
{

// What the engines built on a feedback network of count lines share: the network between a left
// and a right input diffuser (of diffuserStages all-passes each), the glided controls, and line
// lengths that follow the size. Line i asks for its base length x (smallestScale + scaleRange x
// size) milliseconds.
template <int count, int diffuserStages>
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

    // The lengths the size asks for; nothing to do for the size they were last set for.
    void setSize (float size) noexcept
    {
        if (size == sizedFor)
            return;
        sizedFor = size;
        network.requestLengths (sizing.baseMs, sizeScale (size), sampleRate);
    }

    // The lines' band gains for the delays they use now; the decay times and crossovers are
    // worked out again only when a control moved.
    void setDecay (const DecayConstants& constants, float size, float tone, float lowDecay) noexcept
    {
        if (! (size == decayControls[0] && tone == decayControls[1] && lowDecay == decayControls[2]))
        {
            decayControls = { size, tone, lowDecay };
            decay = decayTimesFor (constants, size, tone, lowDecay);
            crossovers = BandDecayFilter::crossoversFor (sampleRate, decay.lowHz, decay.highHz);
        }
        network.setDecay (decay, crossovers, sampleRate);
    }

    // For prepare: a new rate (or fresh lines) makes what setSize and setDecay remember stale.
    void forgetSizeAndDecay() noexcept
    {
        sizedFor = std::numeric_limits<float>::quiet_NaN();
        decayControls.fill (std::numeric_limits<float>::quiet_NaN());
    }

    static constexpr int maxRun = FeedbackLines<count>::maxRun;
    using Controls = std::array<ControlSmoothers::Values, maxRun>;

    // The input diffusers take up to 256 samples at a time; between two coefficient updates the
    // samples go in runs: each sample glides the controls, the first of a run hands them to update
    // when the 16th sample since the last update comes; plan (the run's controls, its length)
    // then steps the lines' lengths and LFOs, and the network runs the samples through mix
    // (sample in the run, reads, matrix out, loop inputs, diffused left, diffused right), which
    // returns the output frame.
    struct FrameOutput
    {
        float left, right;
    };
    template <typename Update, typename Plan, typename Mix>
    [[gnu::always_inline]] void processFrames (const juce::dsp::ProcessContextReplacing<float>& context, Update&& update, Plan&& plan, Mix&& mix) noexcept
    {
        const EngineBlock block (context);
        if (block.frames == 0)
            return;
        const juce::ScopedNoDenormals noDenormals;
        constexpr int chunk = 256;
        float diffusedLeft[chunk], diffusedRight[chunk];
        for (int start = 0; start < block.frames; start += chunk)
        {
            const int frames = std::min (chunk, block.frames - start);
            float* left = block.left + start;
            float* right = block.right != nullptr ? block.right + start : nullptr;
            Diffuser::process (leftDiffuser, rightDiffuser, left, right != nullptr ? right : left, diffusedLeft, diffusedRight, frames);
            for (int done = 0; done < frames;)
            {
                const int before = controls.samplesBeforeUpdate();
                const int n = std::min (frames - done, before == 0 ? maxRun : std::min (before, maxRun));
                Controls s;
                controls.next (s.data(), n);
                if (controls.countSamples (n))
                    update (s[0]);
                plan (s, n);
                const float* xL = diffusedLeft + done;
                const float* xR = diffusedRight + done;
                network.run (n, [&] (int j, const Quad* r, Quad* v, Quad* input) __attribute__ ((always_inline)) {
                    const FrameOutput out = mix (j, r, v, input, xL[j], xR[j]);
                    left[done + j] = out.left;
                    if (right != nullptr)
                        right[done + j] = out.right;
                });
                done += n;
            }
        }
    }

    double sampleRate = 44100.0;
    FeedbackLines<count> network;
    using Diffuser = DiffuserChain<diffuserStages>;
    Diffuser leftDiffuser, rightDiffuser;
    ControlSmoothers controls;

private:
    float sizeScale (float size) const noexcept { return sizing.smallestScale + sizing.scaleRange * std::clamp (size, 0.0f, 1.0f); }

    const Sizing sizing;
    float sizedFor = std::numeric_limits<float>::quiet_NaN();
    std::array<float, 3> decayControls { std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f };
    DecayTimes decay {};
    BandDecayFilter::Crossovers crossovers {};
};

} // namespace Tidewrack
