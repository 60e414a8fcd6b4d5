#pragma once

#include "audio/MixMeters.h"
#include "lab/MeterState.h"

namespace marrowick::lab
{
// The step between two meter updates: 1/30 s for the first, 0 when the clock went back, else the
// time since the previous one but at most 0.2 s, so that a stall does not empty the meters at once.
class MeterClock
{
public:
    double advance (double now);
    double previous() const { return last; }

private:
    double last = 0.0;
};

// One ballistics step of a track's meter from the peaks the audio thread collected for the track
// at that index in the mix, taking (and so clearing) them; a track past the metered ones reads as
// silence and leaves the array alone.
void feedTrackMeter (MixMeters& peaks, int trackIndex, MeterState& meter, double now, double dt) noexcept;
// The same for the master's peaks.
void feedMasterMeter (MixMeters& peaks, MeterState& meter, double now, double dt) noexcept;
// Takes every entry, so peaks collected for an old order of tracks reach no strip.
void discardPeaks (MixMeters& peaks) noexcept;
} // namespace marrowick::lab
