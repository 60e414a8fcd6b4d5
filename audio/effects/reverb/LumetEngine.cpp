#include "audio/effects/reverb/LumetEngine.h"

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
    fifth.prepare (sampleRate);
    octave.prepare (sampleRate);
    controls.prepare (sampleRate);
    for (int i = 0; i < lineCount; ++i)
    {
        network.lines[(size_t) i].prepare (sampleRate, maxLineSeconds, 0.030, 0.06f + 0.03f * (float) i, initialPhase[(size_t) i]);
        network.allPasses[(size_t) i].design (sampleRate, 1200.0f + 150.0f * (float) i, 0.5f);
    }
    leftDiffuser.prepare (sampleRate, { 650.0f, 1300.0f }, 0.65f);
    rightDiffuser.prepare (sampleRate, { 720.0f, 1450.0f }, 0.65f);
    setSize (0.5f);
    network.jumpToRequestedLengths();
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
    network.setDecay (decayTimesFor (lumetDecay, size, tone, lowDecay), sampleRate);
}

LumetEngine::Shimmer LumetEngine::shimmerFor (float character) noexcept
{
    const float c = std::clamp (character, 0.0f, 1.0f);
    const float b = std::clamp ((c - 0.3f) / 0.7f, 0.0f, 1.0f);
    return { 0.36f * std::sin (juce::MathConstants<float>::pi * std::min (1.0f, c / 0.9f)), 0.4f * b * b * (3.0f - 2.0f * b) };
}

void LumetEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto update = [this] (const ControlSmoothers::Values& s) noexcept { updateCoefficients (s.size, s.tone, s.lowDecay); };
    processFrames (context, update, [this] (const ControlSmoothers::Values& s, float xL, float xR) noexcept {
        float r[lineCount], h[lineCount];
        for (int i = 0; i < lineCount; ++i)
            r[i] = network.lines[(size_t) i].read (modulationDepth);
        const float m = (r[0] - r[1] + r[2] - r[3] + r[4] - r[5]) / 3.0f;
        for (int i = 0; i < lineCount; ++i)
            h[i] = (i % 2 == 0) ? r[i] - m : r[i] + m;

        if (s.character != shimmerCharacter)
        {
            shimmerCharacter = s.character;
            shimmer = shimmerFor (s.character);
        }
        const auto amounts = shimmer;
        const float up5 = fifth.process (h[0]);
        const float up8 = octave.process (h[3]);
        h[0] = (1.0f - amounts.fifth) * h[0] + amounts.fifth * up5;
        h[3] = (1.0f - amounts.octave) * h[3] + amounts.octave * up8;

        for (int i = 0; i < lineCount; ++i)
            network.feed (i, h[i], 0.22f * (i < 3 ? xL : xR));
        return FrameOutput { 0.57735026f * (r[0] - r[2] + r[4]), 0.57735026f * (r[1] - r[3] + r[5]) };
    });
}

} // namespace Tidewrack
