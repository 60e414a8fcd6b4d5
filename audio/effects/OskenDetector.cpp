/*
 * Turns times, frequencies and levels into the constants and dB values the detectors run on, and
 * prepares the gain curve so that its per-frame methods need not divide by the ratio again.
 */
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
    // The share of the old envelope kept per sample: 10 ms at 48000 Hz is n = 480, about 0.998.
    return n > 1.0 ? (float) std::exp (-1.0 / n) : 0.0f;
}

float oskenLevelDb (float linear) noexcept
{
    const float x = linear + 1e-9f;
    return x > 1e-9f ? 20.0f * std::log10 (x) : -180.0f;
}

float oskenDetectorHighPassAlpha (float frequencyHz, double sampleRate)
{
    if (! (frequencyHz > 20.5f))
        return 0.0f;
    const double f = juce::jlimit (20.0, 0.45 * sampleRate, (double) frequencyHz);
    const double rc = 1.0 / (2.0 * juce::MathConstants<double>::pi * f);
    return (float) (rc / (rc + 1.0 / sampleRate));
}

// Members initialise in declaration order, so width must stay declared ahead of halfWidth and
// kneeDivisor, which read it. In the two widened modes a 6 dB knee at amount 1 becomes 9 dB. Ratio
// 4 gives slope 0.75.
OskenGainCurve::OskenGainCurve (float thresholdDb, float ratio, float kneeDb, int32_t mode, float amountOfIt) noexcept
    : threshold (thresholdDb),
      width ((mode == osken::clean || mode == osken::upDown) ? kneeDb * (1.0f + 0.5f * amountOfIt) : kneeDb),
      halfWidth (std::max (width, 0.0f) * 0.5f),
      kneeDivisor (std::max (width, 1e-6f)),
      slope (1.0f - 1.0f / std::max (ratio, 1.0f)),
      amount (amountOfIt),
      liftSpan (std::max (thresholdDb + 60.0f, 1.0f)),
      compresses (mode != osken::limit)
{
}

float oskenGainComputerDb (float e, float threshold, float ratio, float knee, int32_t mode, float amount) noexcept
{
    return OskenGainCurve (threshold, ratio, knee, mode, amount).downDb (e);
}

} // namespace marrowick::lab
