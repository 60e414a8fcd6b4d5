#pragma once

namespace marrowick::lab
{
// The effect meters' ballistics: levels rise at once and fall 26 dB a second, gain reduction
// deepens at once and recovers 30 dB a second; a gap between ticks counts at most 0.2 s.
struct FxMeterHold
{
    float inDb = -120.0f;
    float outDb = -120.0f;
    float grDb = 0.0f;
    double lastTime = 0.0;  // seconds; 0 before the first tick

    void reset() { inDb = -120.0f; outDb = -120.0f; grDb = 0.0f; }

    // The seconds this tick covers at `now`, remembering it.
    double advance (double now);
    // A dynamics meter frame (gain reduction given as either sign).
    void takeFrame (float frameInDb, float frameOutDb, float frameGrDb, double dt);
    // Peak holders of another effect (linear peaks).
    void takePeaks (float peakIn, float peakOut, double dt);
    // A dynamics effect that delivered no frame: everything falls back.
    void fallBack (double dt);
};

// 20 log10 of a peak, at least -120; -120 for a peak not above 0.
float peakToDb (float peak);
} // namespace marrowick::lab
