/*
 * Turns the peaks in a shared array into meter movement: a clock gives the step length, and the
 * feeders take a left and a right peak and pass both with that step to the meter's ballistics.
 */
#include "lab/mixer/MixerMeters.h"

#include <algorithm>

namespace marrowick::lab
{
double MeterClock::advance (double now)
{
    double dt = 1.0 / 30.0;
    if (last > 0.0)
        dt = now < last ? 0.0 : std::min (now - last, 0.2);
    last = now;
    return dt;
}

void feedTrackMeter (MixMeters& peaks, int trackIndex, MeterState& meter, double now, double dt) noexcept
{
    float left = 0.0f, right = 0.0f;
    if (trackIndex >= 0 && trackIndex < meteredStrips)
    {
        // Track i uses the neighbouring entries 2i (left) and 2i + 1 (right), so track 3 takes 6
        // and 7.
        left = takePeak (peaks[(size_t) (2 * trackIndex)]);
        right = takePeak (peaks[(size_t) (2 * trackIndex + 1)]);
    }
    meter.update (left, right, now, dt);
}

void feedMasterMeter (MixMeters& peaks, MeterState& meter, double now, double dt) noexcept
{
    const float left = takePeak (peaks[masterMeterIndex]);
    const float right = takePeak (peaks[masterMeterIndex + 1]);
    meter.update (left, right, now, dt);
}

void discardPeaks (MixMeters& peaks) noexcept
{
    for (auto& entry : peaks)
        (void) takePeak (entry);
}
} // namespace marrowick::lab
