/*
 * Turns meter readings into held dB levels: advance gives the length of a tick, which then scales
 * how far the other methods let the old levels move.
 */
#include "lab/effects/FxMeterBallistics.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{
namespace
{
constexpr float fallDbPerSecond = 26.0f;
constexpr float recoveryDbPerSecond = 30.0f;
constexpr double longestGap = 0.2;
} // namespace

float peakToDb (float peak)
{
    // The negated comparison also catches NaN, which would pass a plain "peak <= 0" test.
    if (! (peak > 0.0f))
        return -120.0f;
    return std::max (-120.0f, 20.0f * std::log10 (peak));
}

double FxMeterHold::advance (double now)
{
    double dt = 1.0 / 30.0;
    // A clock that steps back counts as 0; a 5 s pause counts as 0.2 s, a fall of at most 5.2 dB.
    if (lastTime > 0.0)
        dt = now < lastTime ? 0.0 : std::min (now - lastTime, longestGap);
    lastTime = now;
    return dt;
}

void FxMeterHold::takeFrame (float frameInDb, float frameOutDb, float frameGrDb, double dt)
{
    const auto fall = fallDbPerSecond * (float) dt;
    inDb = std::max (inDb - fall, frameInDb);
    outDb = std::max (outDb - fall, frameOutDb);
    grDb = std::min (std::min (grDb + recoveryDbPerSecond * (float) dt, -std::abs (frameGrDb)), 0.0f);
}

// Leaves grDb as it is, since peaks carry no gain reduction.
void FxMeterHold::takePeaks (float peakIn, float peakOut, double dt)
{
    const auto fall = fallDbPerSecond * (float) dt;
    inDb = std::max (inDb - fall, peakToDb (peakIn));
    outDb = std::max (outDb - fall, peakToDb (peakOut));
}

void FxMeterHold::fallBack (double dt)
{
    const auto fall = fallDbPerSecond * (float) dt;
    inDb = std::max (inDb - fall, -120.0f);
    outDb = std::max (outDb - fall, -120.0f);
    grDb = std::min (grDb + recoveryDbPerSecond * (float) dt, 0.0f);
}
} // namespace marrowick::lab
