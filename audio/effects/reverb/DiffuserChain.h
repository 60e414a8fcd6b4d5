#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace Tidewrack
{

// The coefficients of one all-pass stage, the framework's design (IIR::Coefficients::makeAllPass)
// normalised to a0 = 1 (allocates).
struct DiffuserStage
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;

    static DiffuserStage design (double sampleRate, float frequencyHz, float q);
};

// A series of second-order all-passes that smears an input before it enters a delay network.
// The stages compute as the framework's IIR::Filter does (transposed direct form II), sample for
// sample. An engine runs its left and right chains together over a block, sample by sample with
// every stage's state in registers: the eight or twelve recursions then overlap, where one stage
// at a time would wait on its own feedback at every sample.
template <int stages>
class DiffuserChain
{
public:
    DiffuserChain() = default;

    // One stage per frequency, in order of processing, all with the same Q (allocates).
    void prepare (double sampleRate, const std::array<float, stages>& frequenciesHz, float q)
    {
        for (int k = 0; k < stages; ++k)
            coefficients[(size_t) k] = DiffuserStage::design (sampleRate, frequenciesHz[(size_t) k], q);
    }
    void reset() noexcept { state = {}; }

    // The left chain over inLeft, the right one over inRight (which may be the same), frames samples.
    static void process (DiffuserChain& left, DiffuserChain& right, const float* inLeft, const float* inRight, float* outLeft,
                         float* outRight, int frames) noexcept
    {
        auto l = left.state, r = right.state;
        const auto& cl = left.coefficients;
        const auto& cr = right.coefficients;
        for (int n = 0; n < frames; ++n)
        {
            float x = inLeft[n], y = inRight[n];
#pragma GCC unroll 8
            for (int k = 0; k < stages; ++k)
            {
                x = step (cl[(size_t) k], l[(size_t) k], x);
                y = step (cr[(size_t) k], r[(size_t) k], y);
            }
            outLeft[n] = x;
            outRight[n] = y;
        }
        left.state = l;
        right.state = r;
    }

private:
    struct State
    {
        float s1 = 0.0f, s2 = 0.0f;
    };

    static float step (const DiffuserStage& c, State& s, float x) noexcept
    {
        const float y = (c.b0 * x) + s.s1;
        s.s1 = (c.b1 * x) - (c.a1 * y) + s.s2;
        s.s2 = (c.b2 * x) - (c.a2 * y);
        return y;
    }

    std::array<DiffuserStage, stages> coefficients {};
    std::array<State, stages> state {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiffuserChain)
};

} // namespace Tidewrack
