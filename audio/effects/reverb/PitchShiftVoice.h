#pragma once

#include "audio/effects/reverb/Glide.h"

#include <vector>

namespace Tidewrack
{

// A two-tap delay-line pitch shifter: two read taps sweep across a window of 10 to 80 ms half a
// sweep apart, and a raised-cosine crossfade hides each tap's jump back.
class PitchShiftVoice
{
public:
    // ratio: the pitch ratio (limited to 0.5..2); windowPhase: where the sweep starts after a reset.
    PitchShiftVoice (float ratio, float windowPhase) noexcept;

    // Allocates the buffer; the ratio glides from unison to the voice's ratio over 50 ms.
    void prepare (double sampleRate);
    // Empty buffer, write index 0, the sweep back at its starting phase; the ratio stays.
    void reset() noexcept;

    float process (float x) noexcept;

    int bufferSize() const noexcept { return (int) buffer.size(); }
    float minimumDelay() const noexcept { return minDelay; }
    float maximumDelay() const noexcept { return maxDelay; }
    float currentRatio() const noexcept { return ratio.getCurrentValue(); }

private:
    float tap (float delay) const noexcept;

    const float targetRatio;
    const float initialPhase;
    double sampleRate = 44100.0;
    LinearGlide ratio;
    std::vector<float> buffer;
    int writeIndex = 0;
    float phase = 0.0f;
    float minDelay = 0.0f, maxDelay = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchShiftVoice)
};

} // namespace Tidewrack
