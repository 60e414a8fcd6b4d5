/*
 * Supplies processFrames with three callbacks built in render. For each run, update refreshes
 * lengths and decay when due, plan steps the network and both voices, and the mix turns the line
 * reads into matrix output, loop inputs and a stereo frame. The amounts array links the last two:
 * plan fills entry j before the mix reads it.
 */
#include "audio/effects/reverb/LumetEngine.h"
#include "audio/effects/reverb/Lanes.h"

namespace Tidewrack
{

namespace
{
// 0.6 to 2 times the base lengths.
constexpr LumetEngine::Sizing lineSizing { { 80.0f, 110.0f, 140.0f, 170.0f, 210.0f, 250.0f }, 0.6f, 1.4f };
constexpr std::array<float, 6> initialPhase { 0.17f, 1.21f, 2.08f, 3.33f, 4.47f, 5.61f };
constexpr double maxLineSeconds = 3.0;
constexpr float modulationDepth = 0.01f;
} // namespace

LumetEngine::LumetEngine() : FeedbackNetworkEngine (lineSizing) {}

void LumetEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = std::max (spec.sampleRate, 1.0);
    // Without this, preparing again at a new rate with size 0.5 still remembered would make
    // setSize return early and keep lengths counted in samples of the old rate.
    forgetSizeAndDecay();
    fifth.prepare (sampleRate);
    octave.prepare (sampleRate);
    controls.prepare (sampleRate);
    for (int i = 0; i < lineCount; ++i)
    {
        network.lines[(size_t) i].prepare (sampleRate, maxLineSeconds, 0.030, 0.06f + 0.03f * (float) i, initialPhase[(size_t) i]);
        network.setAllPass (i, LineAllPass::design (sampleRate, 1200.0f + 150.0f * (float) i, 0.5f));
    }
    leftDiffuser.prepare (sampleRate, { 650.0f, 1300.0f }, 0.65f);
    rightDiffuser.prepare (sampleRate, { 720.0f, 1450.0f }, 0.65f);
    setSize (0.5f);
    network.jumpToRequestedLengths();
    // Comes after the jump because the band gains are worked out for the delays the lines use now.
    updateCoefficients (0.5f, 0.5f, 0.5f);
    reset();
}

void LumetEngine::reset()
{
    FeedbackNetworkEngine::reset();
    fifth.reset();
    octave.reset();
}

void LumetEngine::updateCoefficients (float size, float tone, float lowDecay) noexcept
{
    setSize (size);
    setDecay (lumetDecay, size, tone, lowDecay);
}

LumetEngine::Shimmer LumetEngine::shimmerFor (float character) noexcept
{
    const float c = std::clamp (character, 0.0f, 1.0f);
    const float b = std::clamp ((c - 0.3f) / 0.7f, 0.0f, 1.0f);
    // The fifth peaks at 0.36 for character 0.45 and is back to about 0 from 0.9 up, while the
    // octave starts at 0.3 and climbs smoothly to 0.4. At 0.65, b is 0.5 and the octave amount
    // 0.2.
    return { 0.36f * std::sin (juce::MathConstants<float>::pi * std::min (1.0f, c / 0.9f)), 0.4f * b * b * (3.0f - 2.0f * b) };
}

// Built twice, for processors with AVX2 (the same float operations, in the shorter three-operand
// encoding) and for any other; the loader picks the one this processor runs.
TIDEWRACK_RENDER_CLONES void LumetEngine::render (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    const auto update = [this] (const ControlSmoothers::Values& s) noexcept { updateCoefficients (s.size, s.tone, s.lowDecay); };
    const auto plan = [this] (const Controls& s, int n) __attribute__ ((always_inline)) {
        float depth[maxRun] {};
        for (int j = 0; j < n; ++j)
        {
            depth[j] = modulationDepth;
            // Saves the sine while the character rests. The starting pair, character 0 with
            // amounts 0 and 0, agrees with shimmerFor (0).
            if (s[(size_t) j].character != shimmerCharacter)
            {
                shimmerCharacter = s[(size_t) j].character;
                shimmer = shimmerFor (shimmerCharacter);
            }
            amounts[(size_t) j] = shimmer;
        }
        network.planDelays (depth, n);
        fifth.plan (n);
        octave.plan (n);
    };
    processFrames (context, update, plan, [this] (int j, const Quad* r, Quad* h, Quad* input, float xL, float xR) __attribute__ ((always_inline)) {
        // Householder: h_i = r_i - s_i m with the signs s = (+1, -1, +1, -1, +1, -1); the padding
        // lanes 6 and 7 stay 0.
        const float m = (r[0][0] - r[0][1] + r[0][2] - r[0][3] + r[1][0] - r[1][1]) / 3.0f;
        h[0] = r[0] - Quad { 1.0f, -1.0f, 1.0f, -1.0f } * m;
        h[1] = r[1] - Quad { 1.0f, -1.0f, 0.0f, 0.0f } * m;

        // The voices change lines 0 and 3; the quad is put together again in registers.
        const auto a = amounts[(size_t) j];
        const Quad h0 = h[0];
        const float up5 = fifth.process (j, h0[0]);
        const float up8 = octave.process (j, h0[3]);
        // A crossfade whose weights sum to 1, so the voice replaces part of the line instead of
        // adding to the loop.
        const float line0 = (1.0f - a.fifth) * h0[0] + a.fifth * up5;
        const float line3 = (1.0f - a.octave) * h0[3] + a.octave * up8;
        h[0] = Quad { line0, h0[1], h0[2], line3 };

        const float left = 0.22f * xL, right = 0.22f * xR;
        input[0] = Quad { left, left, left, right };
        input[1] = Quad { right, right, 0.0f, 0.0f };
        return FrameOutput { 0.57735026f * (r[0][0] - r[0][2] + r[1][0]), 0.57735026f * (r[0][1] - r[0][3] + r[1][1]) };
    });
}

void LumetEngine::process (const juce::dsp::ProcessContextReplacing<float>& context) { render (context); }

} // namespace Tidewrack
