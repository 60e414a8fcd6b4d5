#include "lab/MeterState.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace marrowick::lab
{
namespace
{
constexpr std::array<double, 8> breakpoints { -60.0, -36.0, -24.0, -18.0, -12.0, -6.0, 0.0, 6.0 };

void step (float raw, double now, double dt, float& level, float& peak, double& peakTime)
{
    // A peak that is not a number or infinite (a broken sample) reads as the top of the scale, so
    // the display falls from there as after any loud block instead of keeping a NaN for good.
    float dB = -120.0f;
    if (! std::isfinite (raw))
        dB = (float) breakpoints.back();
    else if (raw > 0.0f)
        dB = std::max (-120.0f, 20.0f * std::log10 (raw));
    level = std::max (level - 26.0f * (float) dt, dB);
    if (dB >= peak)
    {
        peak = dB;
        peakTime = now;
    }
    else if (now - peakTime > 1.5)
    {
        peak = std::max (peak - 40.0f * (float) dt, -120.0f);
    }
    level = std::max (level, -120.0f);
}
} // namespace

double dbToFaderPosition (double dB)
{
    if (! (dB > breakpoints.front()))
        return 0.0;
    if (dB >= breakpoints.back())
        return 1.0;
    size_t k = 1;
    while (k < breakpoints.size() - 1 && dB > breakpoints[k])
        ++k;
    return ((double) (k - 1) + (dB - breakpoints[k - 1]) / (breakpoints[k] - breakpoints[k - 1])) / 7.0;
}

double faderPositionToDb (double position)
{
    // A position that is not finite (a broken drag or setting) is silence, never a loud gain.
    if (! std::isfinite (position) || ! (position > 0.004))
        return -120.0;
    if (position >= 1.0)
        return breakpoints.back();
    const double s = 7.0 * position;
    const auto i = std::min<size_t> ((size_t) s, breakpoints.size() - 2);
    return breakpoints[i] + (breakpoints[i + 1] - breakpoints[i]) * (s - (double) i);
}

void MeterState::update (float rawLeft, float rawRight, double now, double dt)
{
    step (rawLeft, now, dt, levelLeft, peakLeft, peakTimeLeft);
    step (rawRight, now, dt, levelRight, peakRight, peakTimeRight);
    const auto overs = [] (float raw) { return raw > 1.0f || ! std::isfinite (raw); };
    clipped = clipped || overs (rawLeft) || overs (rawRight);
}

bool MeterState::isActive() const
{
    return levelLeft > -119.0f || levelRight > -119.0f || peakLeft > -119.0f || peakRight > -119.0f;
}
} // namespace marrowick::lab
