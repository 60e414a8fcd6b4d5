#include "audio/effects/reverb/DusklineEngine.h"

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
    network.setDecay (decayTimesFor (dusklineDecay, size, tone, lowDecay), sampleRate);
    const float c = std::clamp (character, 0.0f, 1.0f);
    const float theta1 = c * pi / 6.0f;
    const float theta2 = c * c * pi / 10.0f;
    cos1 = std::cos (theta1);
    sin1 = std::sin (theta1);
    cos2 = std::cos (theta2);
    sin2 = std::sin (theta2);
    for (int i = 0; i < lineCount; ++i)
    {
        network.allPasses[(size_t) i].design (sampleRate, allPassBaseHz (i) * (1.0f + c * allPassSpread[(size_t) i]), 0.5f + 1.5f * c);
        network.lines[(size_t) i].setRate (lfoBaseRate (i) * (1.0f + 1.25f * c));
    }
}

// Hadamard (normalised) then rotations on the pairs (0,1) (2,3) (4,5) (6,7) and (0,2) (1,3) (4,6) (5,7).
void DusklineEngine::feedbackMatrix (const float* r, float* v) const noexcept
{
    // Three stages of butterflies (the fast Walsh-Hadamard transform) give the sums of the 8x8
    // matrix whose sign at (j, k) is set by the parity of (j AND k).
    const auto butterfly = [] (float& a, float& b) noexcept {
        const float sum = a + b, difference = a - b;
        a = sum;
        b = difference;
    };
    float u[8] = { r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7] };
    butterfly (u[0], u[1]);
    butterfly (u[2], u[3]);
    butterfly (u[4], u[5]);
    butterfly (u[6], u[7]);
    butterfly (u[0], u[2]);
    butterfly (u[1], u[3]);
    butterfly (u[4], u[6]);
    butterfly (u[5], u[7]);
    butterfly (u[0], u[4]);
    butterfly (u[1], u[5]);
    butterfly (u[2], u[6]);
    butterfly (u[3], u[7]);
    for (auto& x : u)
        x *= 0.35355338f;
    const auto rotate = [] (float& a, float& b, float c, float s) noexcept {
        const float a2 = a * c - b * s;
        const float b2 = b * c + a * s;
        a = a2;
        b = b2;
    };
    rotate (u[0], u[1], cos1, sin1);
    rotate (u[2], u[3], cos1, sin1);
    rotate (u[4], u[5], cos1, sin1);
    rotate (u[6], u[7], cos1, sin1);
    rotate (u[0], u[2], cos2, sin2);
    rotate (u[1], u[3], cos2, sin2);
    rotate (u[4], u[6], cos2, sin2);
    rotate (u[5], u[7], cos2, sin2);
    std::copy (u, u + 8, v);
}

void DusklineEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto update = [this] (const ControlSmoothers::Values& s) noexcept {
        updateCoefficients (s.size, s.tone, s.lowDecay, s.character);
    };
    processFrames (context, update, [this] (const ControlSmoothers::Values& s, float xL, float xR) noexcept {
        const float depth = 0.01f + 0.015f * s.character * s.character;
        float r[lineCount], v[lineCount];
        for (int i = 0; i < lineCount; ++i)
            r[i] = network.lines[(size_t) i].read (depth);
        feedbackMatrix (r, v);
        for (int i = 0; i < lineCount; ++i)
            network.feed (i, v[i], 0.25f * (i < 4 ? xL : xR));
        return FrameOutput { 0.5f * (r[0] - r[1] + r[2] - r[3]), 0.5f * (r[4] - r[5] + r[6] - r[7]) };
    });
}

} // namespace Tidewrack
