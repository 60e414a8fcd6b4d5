#pragma once

#include "audio/effects/OskenLanes.h"
#include "audio/effects/OskenParams.h"

#include <algorithm>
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

// The level of one frame of detection samples, linear (detector 0 peak, 1 RMS, 2 hybrid). The
// smoothing of the mean square is per sample, whatever the rate.
inline float oskenDetectorLevel (OskenEnvelope& state, float l, float r, int32_t detector) noexcept
{
    switch (detector)
    {
        case osken::peak: return std::max (std::abs (l), std::abs (r));
        case osken::rms:
            state.meanSquare = 0.005f * (l * l + r * r) * 0.5f + 0.995f * state.meanSquare;
            return std::sqrt (std::max (state.meanSquare, 0.0f));
        default:
            state.meanSquare = 0.01f * (l * l + r * r) * 0.5f + 0.99f * state.meanSquare;
            return 0.6f * std::max (std::abs (l), std::abs (r)) + 0.4f * std::sqrt (std::max (state.meanSquare, 0.0f));
    }
}

// The attack/release envelope in dB after a frame whose level is levelDb.
inline float oskenFollowEnvelope (float envelopeDb, float levelDb, float attackCoef, float releaseCoef) noexcept
{
    const float a = levelDb > envelopeDb ? attackCoef : releaseCoef;
    return (1.0f - a) * levelDb + a * envelopeDb;
}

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

// The detectors of up to four bands side by side, a band in each lane: the high-pass memories of
// both channels, the mean square and the peak of the frames so far, each lane with the operations
// of OskenDetectorHighPass and oskenDetectorLevel.
struct OskenDetectorLanes
{
    OskenLanes inLeft = OskenLanes::splat (0.0f), outLeft = inLeft, inRight = inLeft, outRight = inLeft;
    OskenLanes meanSquare = inLeft, peak = inLeft;

    // The level of one frame of the bands' left and right samples, through the high-pass when it
    // is on; the peak follows the samples themselves.
    template <int32_t detector, bool highPass>
    OskenLanes level (OskenLanes l, OskenLanes r, OskenLanes alpha) noexcept
    {
        using L = OskenLanes;
        peak = L::max (peak, L::max (L::abs (l), L::abs (r)));
        if constexpr (highPass)
        {
            outLeft = alpha * (outLeft + l - inLeft);
            inLeft = l;
            l = outLeft;
            outRight = alpha * (outRight + r - inRight);
            inRight = r;
            r = outRight;
        }
        if constexpr (detector == osken::peak)
            return L::max (L::abs (l), L::abs (r));
        constexpr float share = detector == osken::rms ? 0.005f : 0.01f, kept = detector == osken::rms ? 0.995f : 0.99f;
        meanSquare = L::splat (share) * (l * l + r * r) * L::splat (0.5f) + L::splat (kept) * meanSquare;
        const L rms = L::sqrt (L::max (meanSquare, L::splat (0.0f)));
        if constexpr (detector == osken::rms)
            return rms;
        else
            return L::splat (0.6f) * L::max (L::abs (l), L::abs (r)) + L::splat (0.4f) * rms;
    }
};

// The high-pass coefficient for a corner frequency, or 0 when the high-pass is off (20 Hz and
// below 20.5 Hz switch it off).
float oskenDetectorHighPassAlpha (float frequencyHz, double sampleRate);

// The gain computer for one frame's threshold, ratio, knee, mode and amount, its constants worked
// out once (for a whole block when none of them glides).
struct OskenGainCurve
{
    float threshold = 0.0f, width = 0.0f, halfWidth = 0.0f, kneeDivisor = 1e-6f, slope = 0.0f, amount = 0.0f;
    float liftSpan = 1.0f;  // of the upward gain
    bool compresses = false;  // "LIMIT" never compresses here

    OskenGainCurve() = default;
    OskenGainCurve (float thresholdDb, float ratio, float kneeDb, int32_t mode, float amount) noexcept;

    // The downward gain in dB (<= 0) for an envelope: threshold, ratio and a soft knee; "Amount"
    // scales it from none to full.
    float downDb (float e) const noexcept
    {
        if (! compresses)
            return 0.0f;
        const float x = e - threshold;
        const float above = slope * x;
        float reduction;
        if (halfWidth <= 0.0f)
            reduction = x > 0.0f ? above : 0.0f;
        else
        {
            // Inside the knee: 0 at the threshold, negative below it (dropped below), s x at the top.
            // Worked out for every envelope and then chosen, which costs less than a guess of the
            // branch the envelope takes.
            const float t = (x + halfWidth) / kneeDivisor;
            const float inKnee = 0.5f * slope * t * x * (t + 1.0f);
            reduction = x <= -halfWidth ? 0.0f : (x >= halfWidth ? above : inKnee);
        }
        return -std::max (reduction * amount, 0.0f);
    }

    // The gain of a band of "UP/DOWN MB" in dB: its downward gain blended with an upward lift of
    // quiet bands by the balance (-1 only down, +1 only up).
    float upDownDb (float e, float down, float balance) const noexcept
    {
        const float w = std::clamp ((e + 60.0f) / liftSpan, 0.0f, 1.0f);  // quiet bands get less lift
        const float up = e >= threshold ? 0.0f : std::clamp (slope * (threshold - e) * w * amount, 0.0f, 24.0f);
        return (1.0f - balance) * 0.5f * down + (1.0f + balance) * 0.5f * up;
    }
};

// The downward gain of OskenGainCurve for one envelope.
float oskenGainComputerDb (float envelopeDb, float thresholdDb, float ratio, float kneeDb, int32_t mode, float amount) noexcept;

// 10^(dB / 20), for settings.
inline float oskenGainOfDb (float db) noexcept { return std::pow (10.0f, db * 0.05f); }
// The same through exp, for the limiter's push (once per block unless the amount glides).
inline float oskenFrameGainOfDb (float db) noexcept { return std::exp (db * 0.115129254649702f); }

// 20 log10 (x + 1e-9), or -180 when that sum is not above 1e-9 (silence).
float oskenLevelDb (float linear) noexcept;

} // namespace marrowick::lab
