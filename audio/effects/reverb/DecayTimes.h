#pragma once

namespace Tidewrack
{

// How an engine turns its size, tone and low-decay controls into decay times and crossovers.
struct DecayConstants
{
    float baseSeconds, growth;            // Tmid = base x growth^size
    float toneCentre, toneSlope;          // Thigh = Tmid x 2^((tone - centre) x slope)
    float highMinSeconds, highMaxSeconds;
    float lowSlope;                       // Tlow = Tmid x 2^((lowDecay - 0.5) x slope)
    float lowMinSeconds, lowMaxSeconds;
    float lowBaseHz, lowSpanHz;           // fl = base + span x lowDecay
    float highBaseHz, highSpanHz;         // fh = base + span x tone
};

inline constexpr DecayConstants dusklineDecay { 0.65f, 36.923077f, 0.65f, 1.8f, 0.2f, 40.0f, 1.5f, 0.25f, 40.0f,
                                                120.0f, 140.0f, 2000.0f, 10000.0f };
inline constexpr DecayConstants lumetDecay { 0.75f, 24.0f, 0.6f, 1.7f, 0.2f, 30.0f, 1.2f, 0.25f, 30.0f,
                                             110.0f, 130.0f, 3000.0f, 11000.0f };
inline constexpr DecayConstants onnefoldDecay { 0.8f, 37.5f, 0.65f, 1.7f, 0.2f, 40.0f, 1.5f, 0.25f, 45.0f,
                                                120.0f, 180.0f, 1500.0f, 13500.0f };

struct DecayTimes
{
    float low, mid, high;   // seconds to fall 60 dB in each band
    float lowHz, highHz;    // crossovers
};

// The decay times for the controls (size limited to 0..1).
DecayTimes decayTimesFor (const DecayConstants& constants, float size, float tone, float lowDecay) noexcept;

} // namespace Tidewrack
