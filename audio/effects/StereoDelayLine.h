#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace marrowick::lab
{

// Two delay lines of equal length that share one write position, read back with linear
// interpolation. The storage is taken in prepare for the highest project sample rate, so preparing
// again for any rate the project allows does not allocate.
class StereoDelayLine
{
public:
    // Projects run at 44100, 48000 or 96000 Hz.
    static constexpr double highestSampleRate = 96000.0;

    StereoDelayLine() = default;

    // Makes the lines `frames` long (at least 4) and clears them. Allocates only when neither that
    // length nor `framesAtHighestRate` fits in the storage taken so far.
    void prepare (int32_t frames, int32_t framesAtHighestRate);

    // Zero-fills both lines and moves the write position to the start.
    void clear() noexcept;

    int32_t length() const noexcept { return size; }
    bool isPrepared() const noexcept { return size > 0; }
    int32_t writePosition() const noexcept { return writeIndex; }

    // The samples written `delay` frames ago (1 <= delay <= length - 2), between two stored frames
    // interpolated linearly.
    float tapLeft (double delay) const noexcept { return tap (left.data(), delay); }
    float tapRight (double delay) const noexcept { return tap (right.data(), delay); }

    // Stores one frame at the write position and advances it.
    void write (float l, float r) noexcept
    {
        left[(size_t) writeIndex] = l;
        right[(size_t) writeIndex] = r;
        if (++writeIndex >= size)
            writeIndex = 0;
    }

private:
    float tap (const float* line, double delay) const noexcept
    {
        double position = (double) writeIndex - delay;
        if (position < 0.0)
            position += (double) size;
        auto index = (int32_t) position;  // position >= 0, so this is the floor
        const auto fraction = (float) (position - (double) index);
        if (index >= size)  // rounding up to the length itself
            index -= size;
        const int32_t next = index + 1 == size ? 0 : index + 1;
        const float a = line[index];
        return a + (line[next] - a) * fraction;
    }

    std::vector<float> left, right;
    int32_t size = 0;
    int32_t writeIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoDelayLine)
};

} // namespace marrowick::lab
