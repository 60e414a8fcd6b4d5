#pragma once

#include "audio/effects/OskenCore.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace oskentest
{
using namespace marrowick::lab;

// Settings under which the processor is a linear system: no compression, makeup, clip or ceiling
// at the levels the tests use.
inline OskenParams transparent (int32_t bandMode = osken::fullBand)
{
    OskenParams p;
    p.amount = 0.0f;
    p.autoMakeup = false;
    p.clip = osken::clipOff;
    p.ceilingDb = 0.0f;
    p.bandMode = bandMode;
    return p;
}

// A core prepared for blocks of 256 stereo frames, with its settings landed (no glide).
inline std::unique_ptr<OskenCore> preparedCore (const OskenParams& p, double rate = 48000.0)
{
    auto core = std::make_unique<OskenCore>();
    core->setParams (p);
    core->prepare (rate, 256, 2);
    core->reset();
    return core;
}

struct Stereo
{
    std::vector<float> left, right;

    Stereo() = default;
    Stereo (size_t n, const std::function<float (int channel, size_t frame)>& sample) : left (n), right (n)
    {
        for (size_t i = 0; i < n; ++i)
        {
            left[i] = sample (0, i);
            right[i] = sample (1, i);
        }
    }
};

// Runs the signal through in blocks of at most `block` frames; calls after (core) after each block.
inline void run (OskenCore& core, Stereo& s, int block = 256, const std::function<void()>& after = {})
{
    for (size_t start = 0; start < s.left.size(); start += (size_t) block)
    {
        const int n = (int) std::min ((size_t) block, s.left.size() - start);
        float* channels[2] = { s.left.data() + start, s.right.data() + start };
        core.process (channels, 2, n);
        if (after)
            after();
    }
}

inline float peakOf (const std::vector<float>& x, size_t from = 0)
{
    float p = 0.0f;
    for (size_t i = from; i < x.size(); ++i)
        p = std::max (p, std::abs (x[i]));
    return p;
}

// Magnitude in dB of the transfer function whose impulse response is h, at f.
inline double magnitudeDb (const std::vector<float>& h, double f, double rate)
{
    double re = 0.0, im = 0.0;
    const double w = 2.0 * juce::MathConstants<double>::pi * f / rate;
    for (size_t n = 0; n < h.size(); ++n)
    {
        re += h[n] * std::cos (w * (double) n);
        im -= h[n] * std::sin (w * (double) n);
    }
    return 10.0 * std::log10 (re * re + im * im);
}

// The left channel's response to a unit impulse under linear settings; the impulse is sent at
// 1/8 of full scale, so 12 dB of trim stay below the ceiling.
inline std::vector<float> impulseResponse (const OskenParams& p, double rate = 48000.0, size_t n = 32768)
{
    auto core = preparedCore (p, rate);
    Stereo s (n, [] (int, size_t i) { return i == 0 ? 0.125f : 0.0f; });
    run (*core, s);
    for (auto& v : s.left)
        v *= 8.0f;
    return s.left;
}

inline float dbToGain (double db) { return (float) std::pow (10.0, db / 20.0); }
} // namespace oskentest
