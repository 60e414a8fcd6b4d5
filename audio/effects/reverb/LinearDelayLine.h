#pragma once

#include "audio/effects/reverb/Lanes.h"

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
        // One more: a copy of the first sample after the last, so the sample after any index is
        // the next one in memory (popSamples reads each pair of neighbours as one).
        buffer.assign ((size_t) totalSize + 1, 0.0f);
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
        if (writePos == 0)
        {
            buffer[(size_t) totalSize] = sample;
            writePos = totalSize;
        }
        --writePos;
    }

    // n pops in a row (n at most a quarter of the size), four at a time: the samples popSample
    // gives when the pushes of those samples come after them, which they may whenever every delay
    // is at least n (each read then lies before the first of those pushes). delays and out hold n
    // rounded up to a multiple of four, the delays past n finite.
    [[gnu::always_inline]] void popSamples (const float* delays, int n, float* out) noexcept
    {
        jassert (n <= totalSize / 4);
        const Quad upper = broadcast ((float) (totalSize - 1));
        const QuadInt size = QuadInt {} + totalSize;
        for (int j = 0; j < n; j += 4)
        {
            Quad delay;
            __builtin_memcpy (&delay, delays + j, sizeof (delay));
            delay = select (delay < Quad {}, Quad {}, delay);
            delay = select (upper < delay, upper, delay);
            const QuadInt whole = __builtin_convertvector (delay, QuadInt);
            const Quad frac = delay - __builtin_convertvector (whole, Quad);
            QuadInt position = readPos - j - QuadInt { 0, 1, 2, 3 };
            position += size & (position < QuadInt {});
            QuadInt index = position + whole;
            index -= size & (index >= size);
            // Past n the lanes read the line at the limited delays of the padding: harmless.
            const float* b = buffer.data();
            // The pairs (index, index + 1) of the four lanes, two to a register.
            typedef float Pair __attribute__ ((vector_size (8)));
            Pair p0, p1, p2, p3;
            __builtin_memcpy (&p0, b + index[0], sizeof (Pair));
            __builtin_memcpy (&p1, b + index[1], sizeof (Pair));
            __builtin_memcpy (&p2, b + index[2], sizeof (Pair));
            __builtin_memcpy (&p3, b + index[3], sizeof (Pair));
            const Quad low = __builtin_shufflevector (p0, p1, 0, 1, 2, 3);
            const Quad high = __builtin_shufflevector (p2, p3, 0, 1, 2, 3);
            const Quad value1 = __builtin_shufflevector (low, high, 0, 2, 4, 6);
            const Quad value2 = __builtin_shufflevector (low, high, 1, 3, 5, 7);
            const Quad value = value1 + frac * (value2 - value1);
            __builtin_memcpy (out + j, &value, sizeof (value));
        }
        readPos -= n;
        if (readPos < 0)
            readPos += totalSize;
    }

    // n pushes in a row (n at most the size).
    [[gnu::always_inline]] void pushSamples (const float* samples, int n) noexcept
    {
        // Downwards from the write position, then on from the top once it passes 0.
        const int before = std::min (n, writePos + 1);
        float* b = buffer.data();
        for (int j = 0; j < before; ++j)
            b[writePos - j] = samples[j];
        if (before == writePos + 1)
            b[totalSize] = b[0];
        for (int j = before; j < n; ++j)
            b[totalSize - 1 - (j - before)] = samples[j];
        writePos -= n;
        if (writePos < 0)
            writePos += totalSize;
    }

    int size() const noexcept { return totalSize; }

    // Asks for the memory the next pushes will write, a few cache lines below the write position
    // (a long line's write position comes back to memory last touched seconds ago), and for what
    // the reads at about this delay will want two cache lines on.
    void prefetch (float delay) const noexcept
    {
        const auto at = [this] (int i) noexcept { return buffer.data() + (i < 0 ? i + totalSize : i >= totalSize ? i - totalSize : i); };
        __builtin_prefetch (at (writePos - 64), 1, 3);
        __builtin_prefetch (at (readPos + (int) juce::jlimit (0.0f, (float) (totalSize - 1), delay) - 32), 0, 3);
    }

private:
    std::vector<float> buffer;
    int totalSize = 0;
    int readPos = 0, writePos = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinearDelayLine)
};

} // namespace Tidewrack
