#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <vector>

namespace Tidewrack
{

// A one-channel fractional delay with linear interpolation that gives the samples of the
// framework's dsp::DelayLine with its linear interpolation, bit for bit (same ring layout, index
// arithmetic and interpolation), without the framework line's per-sample integer divisions, which
// took a third of a feedback network's time. Read (pop) before writing (push) within a sample: a
// delay of d samples then returns what was written d samples before.
class LinearDelayLine
{
public:
    LinearDelayLine() = default;

    // Room for delays up to maxDelaySamples (at least 3); allocates and clears.
    void setMaximumDelayInSamples (int maxDelaySamples)
    {
        totalSize = std::max (4, maxDelaySamples + 1);
        buffer.assign ((size_t) totalSize, 0.0f);
        reset();
    }
    int maximumDelayInSamples() const noexcept { return totalSize - 1; }

    void reset() noexcept
    {
        std::fill (buffer.begin(), buffer.end(), 0.0f);
        readPos = writePos = 0;
    }

    // The delay is limited to 0 .. the maximum.
    float popSample (float delayInSamples) noexcept
    {
        const float delay = juce::jlimit (0.0f, (float) (totalSize - 1), delayInSamples);
        const int delayInt = (int) delay;  // the floor, as the delay is never negative
        const float delayFrac = delay - (float) delayInt;
        int index1 = readPos + delayInt;
        int index2 = index1 + 1;
        if (index2 >= totalSize)
        {
            // Both lie below twice the size: one subtraction is the remainder.
            if (index1 >= totalSize)
                index1 -= totalSize;
            index2 -= totalSize;
        }
        const float value1 = buffer[(size_t) index1];
        const float value2 = buffer[(size_t) index2];
        readPos = readPos == 0 ? totalSize - 1 : readPos - 1;
        return value1 + delayFrac * (value2 - value1);
    }

    void pushSample (float sample) noexcept
    {
        buffer[(size_t) writePos] = sample;
        writePos = writePos == 0 ? totalSize - 1 : writePos - 1;
    }

private:
    std::vector<float> buffer;
    int totalSize = 0;
    int readPos = 0, writePos = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinearDelayLine)
};

} // namespace Tidewrack
