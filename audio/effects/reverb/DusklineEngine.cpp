#include "audio/effects/reverb/DusklineEngine.h"
#include "audio/effects/reverb/Lanes.h"

namespace Tidewrack
{

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
// Half to twice the base lengths.
constexpr DusklineEngine::Sizing lineSizing { { 40.0f, 55.0f, 70.0f, 90.0f, 110.0f, 130.0f, 160.0f, 190.0f }, 0.5f, 1.5f };
constexpr std::array<float, 8> phaseOffset { 0.11f, -0.07f, 0.05f, -0.13f, 0.09f, -0.03f, 0.15f, -0.17f };
constexpr std::array<float, 8> allPassSpread { -0.2f, -0.13f, -0.07f, -0.02f, 0.03f, 0.08f, 0.14f, 0.2f };
constexpr double maxLineSeconds = 3.0;

float lfoBaseRate (int i) { return 0.05f + 0.02f * (float) i; }
float allPassBaseHz (int i) { return 900.0f + 120.0f * (float) i; }
} // namespace

DusklineEngine::DusklineEngine() : FeedbackNetworkEngine (lineSizing) {}

void DusklineEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = std::max (spec.sampleRate, 1.0);
    forgetSizeAndDecay();
    designedFor = -1.0f;  // the all-passes for the new rate
    controls.prepare (sampleRate);
    for (int i = 0; i < lineCount; ++i)
        network.lines[(size_t) i].prepare (sampleRate, maxLineSeconds, 0.030, lfoBaseRate (i),
                                   (float) i * pi / 4.0f + phaseOffset[(size_t) i]);
    leftDiffuser.prepare (sampleRate, { 480.0f, 620.0f, 830.0f, 1130.0f }, 0.7f);
    rightDiffuser.prepare (sampleRate, { 530.0f, 710.0f, 970.0f, 1270.0f }, 0.7f);
    setSize (0.5f);
    network.jumpToRequestedLengths();
    updateCoefficients (0.5f, 0.5f, 0.5f, 0.0f);
    reset();
}

void DusklineEngine::updateCoefficients (float size, float tone, float lowDecay, float character) noexcept
{
    setSize (size);
    setDecay (dusklineDecay, size, tone, lowDecay);
    const float c = std::clamp (character, 0.0f, 1.0f);
    // The rotations, all-passes and LFO rates follow the character alone.
    if (designedFor == c)
        return;
    designedFor = c;
    const float theta1 = c * pi / 6.0f;
    const float theta2 = c * c * pi / 10.0f;
    cos1 = broadcast (std::cos (theta1));
    sin1 = broadcast (std::sin (theta1));
    cos2 = broadcast (std::cos (theta2));
    sin2 = broadcast (std::sin (theta2));
    for (int i = 0; i < lineCount; ++i)
    {
        network.setAllPass (i, LineAllPass::design (sampleRate, allPassBaseHz (i) * (1.0f + c * allPassSpread[(size_t) i]), 0.5f + 1.5f * c));
        network.lines[(size_t) i].setRate (lfoBaseRate (i) * (1.0f + 1.25f * c));
    }
}

// The normalised Hadamard matrix (the fast Walsh-Hadamard transform: three stages of
// butterflies, the sign at (j, k) set by the parity of j AND k), then rotations on the pairs
// (0,1) (2,3) (4,5) (6,7) and (0,2) (1,3) (4,6) (5,7). Lines 0..3 are quad 0, 4..7 quad 1; the
// butterflies and rotations within a quad are shuffles whose lanes each do one line's sum.
void DusklineEngine::feedbackMatrix (const Quad* r, Quad* v) const noexcept
{
    Quad u[2] = { r[0], r[1] };
    for (auto& q : u)
    {
        // (0,1) (2,3): the first of a pair gets a + b, the second a - b.
        Quad a = __builtin_shufflevector (q, q, 0, 0, 2, 2);
        Quad b = __builtin_shufflevector (q, q, 1, 1, 3, 3);
        q = __builtin_shufflevector (a + b, a - b, 0, 5, 2, 7);
        // (0,2) (1,3).
        a = __builtin_shufflevector (q, q, 0, 1, 0, 1);
        b = __builtin_shufflevector (q, q, 2, 3, 2, 3);
        q = __builtin_shufflevector (a + b, a - b, 0, 1, 6, 7);
    }
    // (i, i + 4).
    const Quad low = (u[0] + u[1]) * 0.35355338f;
    const Quad high = (u[0] - u[1]) * 0.35355338f;
    if (designedFor == 0.0f)
    {
        // Rotations by 0 (character 0) leave every value as it is (but for the sign of a zero).
        v[0] = low;
        v[1] = high;
        return;
    }
    for (Quad q : { low, high })
    {
        // a' = a cos - b sin, b' = b cos + a sin on (0,1) (2,3), then on (0,2) (1,3).
        Quad p = q * cos1, s = __builtin_shufflevector (q, q, 1, 0, 3, 2) * sin1;
        q = __builtin_shufflevector (p - s, p + s, 0, 5, 2, 7);
        p = q * cos2;
        s = __builtin_shufflevector (q, q, 2, 3, 0, 1) * sin2;
        *v++ = __builtin_shufflevector (p - s, p + s, 0, 1, 6, 7);
    }
}

// Built twice, for processors with AVX2 (the same float operations, in the shorter three-operand
// encoding) and for any other; the loader picks the one this processor runs.
TIDEWRACK_RENDER_CLONES void DusklineEngine::render (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    const auto update = [this] (const ControlSmoothers::Values& s) noexcept {
        updateCoefficients (s.size, s.tone, s.lowDecay, s.character);
    };
    const auto plan = [this] (const Controls& s, int n) __attribute__ ((always_inline)) {
        float depth[maxRun] {};
        for (int j = 0; j < n; ++j)
            depth[j] = 0.01f + 0.015f * s[(size_t) j].character * s[(size_t) j].character;
        network.planDelays (depth, n);
    };
    processFrames (context, update, plan, [this] (int, const Quad* r, Quad* v, Quad* input, float xL, float xR) __attribute__ ((always_inline)) {
        feedbackMatrix (r, v);
        input[0] = broadcast (0.25f * xL);
        input[1] = broadcast (0.25f * xR);
        return FrameOutput { 0.5f * (r[0][0] - r[0][1] + r[0][2] - r[0][3]), 0.5f * (r[1][0] - r[1][1] + r[1][2] - r[1][3]) };
    });
}

void DusklineEngine::process (const juce::dsp::ProcessContextReplacing<float>& context) { render (context); }

} // namespace Tidewrack
