#pragma once

#include <juce_core/juce_core.h>

namespace Tidewrack
{

// The second-order all-pass inside one feedback line (direct form I): it smears the line's
// phase without changing its level.
class LineAllPass
{
public:
    LineAllPass() = default;

    // f limited to 20 Hz .. 0.49 x rate, Q at least 0.05.
    void design (double sampleRate, float frequencyHz, float q) noexcept;
    void reset() noexcept { x1 = x2 = y1 = y2 = 0.0f; }

    float process (float x) noexcept
    {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LineAllPass)
};

} // namespace Tidewrack
