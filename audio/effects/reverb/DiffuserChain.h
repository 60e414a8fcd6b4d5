#pragma once

#include "audio/effects/reverb/Lanes.h"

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
// every stage's state in registers: the recursions of all stages then overlap, where one stage at
// a time would wait on its own feedback at every sample.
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

    // The left chain over inLeft, the right one over inRight (which may be the same), frames
    // samples: the two chains are lanes 0 and 1 of the same quads.
    [[gnu::always_inline]] static void process (DiffuserChain& left, DiffuserChain& right, const float* inLeft, const float* inRight, float* outLeft,
                         float* outRight, int frames) noexcept
    {
        struct Lanes
        {
            Quad b0, b1, b2, a1, a2, s1, s2;
        };
        std::array<Lanes, stages> k;
        for (int i = 0; i < stages; ++i)
        {
            const auto& l = left.coefficients[(size_t) i];
            const auto& r = right.coefficients[(size_t) i];
            k[(size_t) i] = { Quad { l.b0, r.b0, 0.0f, 0.0f }, Quad { l.b1, r.b1, 0.0f, 0.0f }, Quad { l.b2, r.b2, 0.0f, 0.0f },
                              Quad { l.a1, r.a1, 0.0f, 0.0f }, Quad { l.a2, r.a2, 0.0f, 0.0f },
                              Quad { left.state[(size_t) i].s1, right.state[(size_t) i].s1, 0.0f, 0.0f },
                              Quad { left.state[(size_t) i].s2, right.state[(size_t) i].s2, 0.0f, 0.0f } };
        }
        for (int n = 0; n < frames; ++n)
        {
            Quad x { inLeft[n], inRight[n], 0.0f, 0.0f };
#pragma GCC unroll 8
            for (int i = 0; i < stages; ++i)
            {
                auto& c = k[(size_t) i];
                const Quad y = (c.b0 * x) + c.s1;
                c.s1 = (c.b1 * x) - (c.a1 * y) + c.s2;
                c.s2 = (c.b2 * x) - (c.a2 * y);
                x = y;
            }
            outLeft[n] = x[0];
            outRight[n] = x[1];
        }
        for (int i = 0; i < stages; ++i)
        {
            left.state[(size_t) i] = { k[(size_t) i].s1[0], k[(size_t) i].s2[0] };
            right.state[(size_t) i] = { k[(size_t) i].s1[1], k[(size_t) i].s2[1] };
        }
    }

private:
    struct State
    {
        float s1 = 0.0f, s2 = 0.0f;
    };

    std::array<DiffuserStage, stages> coefficients {};
    std::array<State, stages> state {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiffuserChain)
};

} // namespace Tidewrack
