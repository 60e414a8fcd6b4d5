#pragma once

namespace Tidewrack
{

// The second-order all-pass inside one feedback line (direct form I, b2 = 1): it smears the
// line's phase without changing its level. The network runs it on its lanes (FeedbackLines).
struct LineAllPass
{
    float b0 = 1.0f, b1 = 0.0f, a1 = 0.0f, a2 = 0.0f;

    // f limited to 20 Hz .. 0.49 x rate, Q at least 0.05.
    static LineAllPass design (double sampleRate, float frequencyHz, float q) noexcept;
};

} // namespace Tidewrack
