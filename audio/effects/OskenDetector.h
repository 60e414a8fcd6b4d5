#pragma once

#include <cmath>
#include <cstdint>

namespace marrowick::lab
{

// One detector's memory: the envelope in dB and the running mean square of the RMS and hybrid
// detectors. The full band has one, every band of the multiband chains its own.
struct OskenEnvelope
{
    float envelopeDb = -120.0f;
    float meanSquare = 0.0f;
};

// The one-pole coefficient of an attack or release time: exp (-1 / n) for a time of n samples,
// 0 (instant) when the time is one sample or less.
float oskenEnvelopeCoefficient (float timeMs, double sampleRate);

// The level of one frame of detection samples in dB (detector 0 peak, 1 RMS, 2 hybrid) followed by
// the attack/release envelope; returns the new envelope. The smoothing of the mean square is per
// sample, whatever the rate.
float oskenDetectLevelDb (OskenEnvelope& state, float left, float right, int32_t detector, float attackCoef,
                          float releaseCoef) noexcept;

// The first-order high-pass in front of a detector, one channel; only the detector hears it.
struct OskenDetectorHighPass
{
    float previousIn = 0.0f;
    float previousOut = 0.0f;

    float process (float x, float alpha) noexcept
    {
        previousOut = alpha * (previousOut + x - previousIn);
        previousIn = x;
        return previousOut;
    }
};

// The high-pass coefficient for a corner frequency, or 0 when the high-pass is off (20 Hz and
// below 20.5 Hz switch it off).
float oskenDetectorHighPassAlpha (float frequencyHz, double sampleRate);

// The downward gain in dB (<= 0) for an envelope: threshold, ratio and a soft knee; "Amount" scales
// it from none to full and "LIMIT" never compresses here.
float oskenGainComputerDb (float envelopeDb, float thresholdDb, float ratio, float kneeDb, int32_t mode, float amount) noexcept;

// The gain of a band of "UP/DOWN MB" in dB: its downward gain blended with an upward lift of quiet
// bands by the balance (-1 only down, +1 only up).
float oskenUpDownGainDb (float envelopeDb, float downDb, float thresholdDb, float ratio, float amount, float balance) noexcept;

// 10^(dB / 20), for settings.
inline float oskenGainOfDb (float db) noexcept { return std::pow (10.0f, db * 0.05f); }
// The same through exp, for the gains worked out at every frame.
inline float oskenFrameGainOfDb (float db) noexcept { return std::exp (db * 0.115129254649702f); }

// 20 log10 (x + 1e-9), or -180 when that sum is not above 1e-9 (silence).
float oskenLevelDb (float linear) noexcept;

} // namespace marrowick::lab
