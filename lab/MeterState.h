#pragma once

namespace marrowick::lab
{
// The fader scale every LAB fader, meter and dB scale shares: eight breakpoints (-60, -36, -24,
// -18, -12, -6, 0, +6 dB) equally spaced in position, linear in dB between them. -120 dB stands
// for silence, also for a position that is not finite.
double dbToFaderPosition (double dB);
double faderPositionToDb (double position);

// The displayed state of one stereo meter, advanced once per LAB timer tick from the raw linear
// peaks the audio thread collected since the last tick.
struct MeterState
{
    float levelLeft = -120.0f;
    float levelRight = -120.0f;
    float peakLeft = -120.0f;
    float peakRight = -120.0f;
    double peakTimeLeft = 0.0;
    double peakTimeRight = 0.0;
    bool clipped = false;

    // Levels fall at 26 dB/s and jump up at once; peaks hold 1.5 s, then fall at 40 dB/s; a raw
    // peak above 1 lights the clip flag until it is reset. A raw peak that is infinite or not a
    // number counts as +6 dB and lights the clip flag; the next finite block decays from there.
    void update (float rawLeft, float rawRight, double now, double dt);

    // Any level or peak above -119 dB.
    bool isActive() const;
};
} // namespace marrowick::lab
