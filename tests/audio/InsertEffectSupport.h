#pragma once

// Setting up and running the insert effect processors in tests, as the effect node does.
#include "audio/effects/EffectDsp.h"
#include "model/EffectCatalogue.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace effecttest
{
using namespace marrowick::lab;

// The catalogue defaults of an effect type with the named parameters replaced.
inline std::vector<float> valuesOf (const char* kind, std::initializer_list<std::pair<const char*, float>> changes)
{
    const auto* type = findEffectType (kind);
    auto values = type->defaultParameters();
    for (const auto& [id, value] : changes)
        values.at ((size_t) type->paramIndex (id)) = value;
    return values;
}

// A processor as the node sets it up: prepared for the rate, given its values, reset.
inline std::unique_ptr<EffectDsp> preparedEffect (const char* kind, const std::vector<float>& values, double rate = 48000.0)
{
    auto dsp = createEffectDsp (kind);
    dsp->prepare (rate);
    dsp->setParams (values.data(), (int32_t) values.size());
    dsp->reset();
    return dsp;
}

struct Stereo
{
    std::vector<float> left, right;

    explicit Stereo (int frames) : left ((size_t) frames, 0.0f), right ((size_t) frames, 0.0f) {}

    int frames() const { return (int) left.size(); }

    // Both channels carry the frame number (from `start` on): a delayed tap then reads back its
    // delay in frames as the frame number minus the output, since linear interpolation of a ramp is
    // the ramp.
    static Stereo ramp (int frames, int start = 0)
    {
        Stereo s (frames);
        for (int i = 0; i < frames; ++i)
            s.left[(size_t) i] = s.right[(size_t) i] = (float) (start + i);
        return s;
    }

    static Stereo sine (int frames, double hz, float amplitude, double rate = 48000.0)
    {
        Stereo s (frames);
        for (int i = 0; i < frames; ++i)
            s.left[(size_t) i] = s.right[(size_t) i] = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate);
        return s;
    }

    // Frames [from, to) (to the end when to < 0) through the processor in place, in blocks of at
    // most `block` frames as the mix hands them over.
    void process (EffectDsp& dsp, int from = 0, int to = -1, int block = 256)
    {
        const int end = to < 0 ? frames() : to;
        for (int i = from; i < end; i += block)
            dsp.process (left.data() + i, right.data() + i, std::min (block, end - i));
    }
};

// The largest change from one sample to the next over [from, to).
inline float largestStep (const std::vector<float>& x, size_t from, size_t to)
{
    float step = 0.0f;
    for (size_t i = std::max<size_t> (from, 1); i < to; ++i)
        step = std::max (step, std::abs (x[i] - x[i - 1]));
    return step;
}

inline void setValues (EffectDsp& dsp, const std::vector<float>& values) { dsp.setParams (values.data(), (int32_t) values.size()); }
} // namespace effecttest
