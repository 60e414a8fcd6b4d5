#include "audio/effects/OskenDetector.h"

#include "audio/effects/OskenParams.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{

float oskenEnvelopeCoefficient (float timeMs, double sampleRate)
{
    const double n = (double) timeMs * 0.001 * sampleRate;
    return n > 1.0 ? (float) std::exp (-1.0 / n) : 0.0f;
}

float oskenLevelDb (float linear) noexcept
{
    const float x = linear + 1e-9f;
    return x > 1e-9f ? 20.0f * std::log10 (x) : -180.0f;
}

float oskenDetectLevelDb (OskenEnvelope& state, float l, float r, int32_t detector, float attackCoef, float releaseCoef) noexcept
{
    float level;
    switch (detector)
    {
        case osken::peak: level = std::max (std::abs (l), std::abs (r)); break;
        case osken::rms:
            state.meanSquare = 0.005f * (l * l + r * r) * 0.5f + 0.995f * state.meanSquare;
            level = std::sqrt (std::max (state.meanSquare, 0.0f));
            break;
        default:
            state.meanSquare = 0.01f * (l * l + r * r) * 0.5f + 0.99f * state.meanSquare;
            level = 0.6f * std::max (std::abs (l), std::abs (r)) + 0.4f * std::sqrt (std::max (state.meanSquare, 0.0f));
            break;
    }
    const float levelDb = oskenLevelDb (level);
    const float a = levelDb > state.envelopeDb ? attackCoef : releaseCoef;
    state.envelopeDb = (1.0f - a) * levelDb + a * state.envelopeDb;
    return state.envelopeDb;
}

float oskenDetectorHighPassAlpha (float frequencyHz, double sampleRate)
{
    if (! (frequencyHz > 20.5f))
        return 0.0f;
    const double f = juce::jlimit (20.0, 0.45 * sampleRate, (double) frequencyHz);
    const double rc = 1.0 / (2.0 * juce::MathConstants<double>::pi * f);
    return (float) (rc / (rc + 1.0 / sampleRate));
}

float oskenGainComputerDb (float e, float threshold, float ratio, float knee, int32_t mode, float amount) noexcept
{
    if (mode == osken::limit)
        return 0.0f;
    const float width = (mode == osken::clean || mode == osken::upDown) ? knee * (1.0f + 0.5f * amount) : knee;
    const float h = std::max (width, 0.0f) * 0.5f;
    const float s = 1.0f - 1.0f / std::max (ratio, 1.0f);
    const float x = e - threshold;
    float reduction;
    if (h <= 0.0f)
        reduction = x > 0.0f ? s * x : 0.0f;
    else if (x <= -h)
        reduction = 0.0f;
    else if (x >= h)
        reduction = s * x;
    else
    {
        // Inside the knee: 0 at the threshold, negative below it (dropped below), s x at the top.
        const float t = (x + h) / std::max (width, 1e-6f);
        reduction = 0.5f * s * t * x * (t + 1.0f);
    }
    return -std::max (reduction * amount, 0.0f);
}

float oskenUpDownGainDb (float e, float down, float threshold, float ratio, float amount, float balance) noexcept
{
    const float s = 1.0f - 1.0f / std::max (ratio, 1.0f);
    const float w = std::clamp ((e + 60.0f) / std::max (threshold + 60.0f, 1.0f), 0.0f, 1.0f);  // quiet bands get less lift
    const float up = e >= threshold ? 0.0f : std::clamp (s * (threshold - e) * w * amount, 0.0f, 24.0f);
    return (1.0f - balance) * 0.5f * down + (1.0f + balance) * 0.5f * up;
}

} // namespace marrowick::lab
