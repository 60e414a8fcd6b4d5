/*
 * Renders a stereo reverb in place from two long delay lines that feed each other. Each chunk of
 * at most 256 samples is diffused first, then handled in short runs: one loop steps the controls
 * and LFO phases, a second reads both tanks, rotates them, filters them and writes them back. The
 * decay gains depend on the all-pass gain and the delays in use, so control updates recompute them
 * on a run's first sample. prepare must come before process, since it sizes the lines.
 */
#include "audio/effects/reverb/OnnefoldEngine.h"

#include "audio/effects/reverb/DecayTimes.h"
#include "audio/effects/reverb/EngineBlock.h"

#include <cmath>

namespace Tidewrack
{

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float twoPi = juce::MathConstants<float>::twoPi;
constexpr std::array<std::array<double, 4>, 2> stageMs { { { 7.3, 13.1, 23.7, 37.9 }, { 8.9, 15.7, 27.1, 41.3 } } };
constexpr std::array<double, 3> bandHz { 125.0, 1000.0, 8000.0 };
// The longest tank target is 1.0 s and the swing adds at most 18 ms, so 8 s leaves ample room.
constexpr double tankSeconds = 8.0;

int bandColumn (float frequencyHz) { return frequencyHz < 500.0f ? 0 : frequencyHz < 4000.0f ? 1 : 2; }
} // namespace

void OnnefoldEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = std::max (spec.sampleRate, 1.0);
    for (auto* tank : { &lineA, &lineB })
    {
        tank->setMaximumDelayInSamples ((int) std::ceil (tankSeconds * sampleRate));
    }
    lengthA.reset (glideSteps (0.05, sampleRate));
    lengthB.reset (glideSteps (0.05, sampleRate));
    controls.prepare (sampleRate);
    leftDiffuser.prepare (sampleRate, { 347.0f, 613.0f, 997.0f, 1553.0f, 2111.0f, 2803.0f }, 0.65f);
    // 5 % longer than the left's delays, so a mono input, which feeds both chains, still gives
    // line B a left-right difference.
    rightDiffuser.prepare (sampleRate, { 347.0f * 1.05f, 613.0f * 1.05f, 997.0f * 1.05f, 1553.0f * 1.05f, 2111.0f * 1.05f, 2803.0f * 1.05f }, 0.65f);
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < stageCount; ++k)
        {
            // The cosines use the rounded length, as the ring does: 7.3 ms at 48 kHz is 350.4, so
            // 350 samples.
            const int length = std::max (1, (int) std::round (stageMs[(size_t) side][(size_t) k] * 0.001 * sampleRate));
            stages[(size_t) side][(size_t) k].prepare (length);
            for (int b = 0; b < 3; ++b)
                cosines[(size_t) side][(size_t) k][(size_t) b]
                    = (float) std::cos (juce::MathConstants<double>::twoPi * bandHz[(size_t) b] * length / sampleRate);
        }
    const float initialLength = (float) (0.2125 * sampleRate);
    jumpTo (lengthA, initialLength);
    jumpTo (lengthB, initialLength);
    // Needs the stage lengths and cosines set above. Size 0.5 puts both tank targets at 0.2125 s,
    // matching the initial length.
    updateCoefficients (0.5f, 0.5f, 0.5f, 0.0f, initialLength, initialLength, phase3);
    reset();
}

void OnnefoldEngine::reset()
{
    lineA.reset();
    lineB.reset();
    leftDiffuser.reset();
    rightDiffuser.reset();
    for (auto& side : stages)
        for (auto& stage : side)
            stage.reset();
    for (auto& f : decayFilters)
        f.reset();
    controls.resetCounter();
}

void OnnefoldEngine::setParameters (const EngineParameters& parameters) { controls.setTargets (parameters); }

void OnnefoldEngine::setSize (float size) noexcept
{
    const float s = std::clamp (size, 0.0f, 1.0f);
    const float rate = (float) sampleRate;
    glideTo (lengthA, (0.05f + 0.65f * s * s) * rate);
    glideTo (lengthB, (0.1f + 0.9f * s * s * s) * rate);
}

float OnnefoldEngine::loopSeconds (int side, float frequencyHz, float tankDelay) const noexcept
{
    const int band = bandColumn (frequencyHz);
    const float e = 1.0f - g * g;
    const float f = 1.0f + g * g;
    float samples = tankDelay;
    // Adds each all-pass's group delay, L (1 - g^2) / (1 + g^2 - 2 g cos). With g = 0 that is L;
    // with g = 0.7 it runs from about 0.18 L at cosine -1 to 5.67 L at cosine 1.
    for (int k = 0; k < stageCount; ++k)
        samples += (float) stageLength (side, k) * e
                   / std::max (f - 2.0f * g * cosines[(size_t) side][(size_t) k][(size_t) band], 0.000001f);
    return samples / (float) sampleRate;
}

void OnnefoldEngine::updateCoefficients (float size, float tone, float lowDecay, float character, float delayA, float delayB,
                                         float rotationPhase) noexcept
{
    setSize (size);
    const float c = std::clamp (character, 0.0f, 1.0f);
    // Set before loopSeconds reads it below. A smoothstep scaled to 0.7: character 0.5 gives 0.35,
    // and the slope is flat at both ends.
    g = 0.7f * c * c * (3.0f - 2.0f * c);
    // At character 0, 2 theta is pi / 2, so each side is fed by the other tank alone; at 1 it
    // swings around 3 pi / 4 and mixes in its own. The matrix built from its cosine and sine is
    // orthogonal at every angle, so the rotation itself adds no energy.
    const float theta = pi / 4.0f + c * pi / 8.0f + c * (pi / 64.0f) * std::sin (rotationPhase);
    cos2Theta = std::cos (2.0f * theta);
    sin2Theta = std::sin (2.0f * theta);
    const auto t = decayTimesFor (onnefoldDecay, size, tone, lowDecay);
    const auto crossovers = BandDecayFilter::crossoversFor (sampleRate, t.lowHz, t.highHz);
    for (int side = 0; side < 2; ++side)
    {
        const float delay = side == 0 ? delayA : delayB;
        decayFilters[(size_t) side].set (crossovers,
                                         loopGainFor (loopSeconds (side, 125.0f, delay), t.low),
                                         loopGainFor (loopSeconds (side, 1000.0f, delay), t.mid),
                                         loopGainFor (loopSeconds (side, 8000.0f, delay), t.high));
    }
}

void OnnefoldEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const EngineBlock block (context);
    if (block.frames == 0)
        return;
    const juce::ScopedNoDenormals noDenormals;
    constexpr int chunk = 256;
    constexpr int maxRun = ControlSmoothers::updateInterval;
    float diffusedLeft[chunk], diffusedRight[chunk];
    const float rate = (float) sampleRate;
    for (int start = 0; start < block.frames; start += chunk)
    {
        const int frames = std::min (chunk, block.frames - start);
        float* left = block.left + start;
        float* right = block.right != nullptr ? block.right + start : nullptr;
        DiffuserChain<6>::process (leftDiffuser, rightDiffuser, left, right != nullptr ? right : left, diffusedLeft, diffusedRight, frames);
        for (int done = 0; done < frames;)
        {
            // A run of samples whose first alone may update the coefficients (as in the
            // feedback network engines): the LFOs follow the controls alone and are stepped
            // before the samples run. Their sines stay libm's: two a sample cost little here,
            // and so the engine gives the same samples as it always has.
            const int before = controls.samplesBeforeUpdate();
            // Stops a run just short of the next update: with 5 samples before it and 100 left, n
            // is 5 and the following run opens with the update.
            const int n = std::min (frames - done, before == 0 ? maxRun : before);
            ControlSmoothers::Values s[maxRun];
            float sines[2][maxRun], depth[maxRun];
            bool updating = false;
            float updatePhase3 = phase3;
            for (int j = 0; j < n; ++j)
            {
                s[j] = controls.next();
                const float c = std::clamp (s[j].character, 0.0f, 1.0f);
                const float step = (0.035f + 0.115f * c) * twoPi / rate;
                phase1 += step;
                phase2 += 0.973f * step;
                phase3 += 0.27f * step;
                for (auto* p : { &phase1, &phase2, &phase3 })
                    if (*p >= twoPi)
                        *p -= twoPi;
                sines[0][j] = std::sin (phase1);
                sines[1][j] = std::sin (phase2);
                // 0.5 to 18 ms in samples: 24 to 864 at 48 kHz.
                depth[j] = (0.5f + 17.5f * c * c) * 0.001f * rate;
                if (controls.countSample())
                {
                    updating = true;
                    // phase3 moves on to the run's end before the second loop starts, so the
                    // rotation needs the value from this sample.
                    updatePhase3 = phase3;
                }
            }

            for (int j = 0; j < n; ++j)
            {
                const float tankA = std::max (lengthA.getNextValue(), 1.0f);
                const float tankB = std::max (lengthB.getNextValue(), 1.0f);
                const float delayA = std::max (1.0f, tankA + depth[j] * sines[0][j]);
                const float delayB = std::max (1.0f, tankB + depth[j] * sines[1][j]);
                // Comes after this sample's delays, which set the loop times, and before the
                // rotation and filters use the results; a new size moves the glides from the next
                // sample on.
                if (updating && j == 0)
                    updateCoefficients (s[0].size, s[0].tone, s[0].lowDecay, s[0].character, delayA, delayB, updatePhase3);

                const float xL = diffusedLeft[done + j];
                const float xR = diffusedRight[done + j];
                const float m = lineA.popSample (delayA);
                const float nB = lineB.popSample (delayB);

                float toLeft = sin2Theta * nB + cos2Theta * m;
                float toRight = sin2Theta * m - cos2Theta * nB;
                for (int k = 0; k < stageCount; ++k)
                {
                    toLeft = stages[0][(size_t) k].process (toLeft, g);
                    toRight = stages[1][(size_t) k].process (toRight, g);
                }
                const float zL = decayFilters[0].process (toLeft);
                const float zR = decayFilters[1].process (toRight);

                // The sum enters A and the difference B: inputs 0.4 and 0.2 add 0.3 and 0.1.
                lineA.pushSample (zL + 0.5f * (xL + xR));
                lineB.pushSample (zR + 0.5f * (xL - xR));

                // 0.8574929 is 1 / sqrt (1 + 0.6^2), which keeps the level of two uncorrelated,
                // equally loud tanks unchanged by the cross-mix.
                left[done + j] = 0.8574929f * (m - 0.6f * nB) + 0.15f * xL;
                if (right != nullptr)
                    right[done + j] = 0.8574929f * (nB - 0.6f * m) + 0.15f * xR;
            }
            done += n;
        }
    }
}

} // namespace Tidewrack
