#pragma once

#include "audio/effects/reverb/BandDecayFilter.h"
#include "audio/effects/reverb/DecayTimes.h"
#include "audio/effects/reverb/FastSine.h"
#include "audio/effects/reverb/Lanes.h"
#include "audio/effects/reverb/LineAllPass.h"
#include "audio/effects/reverb/ModulatedLine.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <limits>

namespace Tidewrack
{

// The lines of a feedback delay network, each with its own all-pass, three-band decay filter and
// soft saturation in the loop, as Duskline and Lumet wire them. Line i is lane i % 4 of quad
// i / 4: the loop filters of four lines step together, their states held in registers through a
// run of samples; the lanes past the last line stay silent.
template <int count>
class FeedbackLines
{
public:
    static constexpr int quads = quadsFor<count>;
    static constexpr int maxRun = 16;  // the samples between two coefficient updates

    std::array<ModulatedLine, count> lines;

    void reset() noexcept
    {
        for (auto& l : lines)
            l.reset();
        state = {};
    }

    // Line i asks for baseMs[i] x scale milliseconds.
    static float lengthFor (float baseMs, float scale, double sampleRate) noexcept { return baseMs * 0.001f * scale * (float) sampleRate; }
    void requestLengths (const std::array<float, count>& baseMs, float scale, double sampleRate) noexcept
    {
        for (int i = 0; i < count; ++i)
            lines[(size_t) i].requestLength (lengthFor (baseMs[(size_t) i], scale, sampleRate));
    }
    void jumpToRequestedLengths() noexcept
    {
        for (auto& l : lines)
            l.jumpToRequestedLength();
    }

    // Each line's band gains for a pass through the delay it uses now, four lines at a time.
    void setDecay (const DecayTimes& t, BandDecayFilter::Crossovers crossovers, double sampleRate) noexcept
    {
        for (int q = 0; q < quads; ++q)
        {
            Quad d {};
            for (int k = 0; k < 4 && 4 * q + k < count; ++k)
                d[k] = std::max (lines[(size_t) (4 * q + k)].delayInUse(), 1.0f) / (float) sampleRate;
            auto& lane = coefficients[(size_t) q];
            lane.cLow = broadcast (crossovers.cLow);
            lane.cHigh = broadcast (crossovers.cHigh);
            lane.gLow = loopGainsFor (d, t.low);
            lane.gMid = loopGainsFor (d, t.mid);
            lane.gHigh = loopGainsFor (d, t.high);
            if (4 * q + 4 > count)
            {
                // The padding lanes stay silent.
                const QuadInt used = QuadInt { 0, 1, 2, 3 } + 4 * q < count;
                for (auto* g : { &lane.cLow, &lane.cHigh, &lane.gLow, &lane.gMid, &lane.gHigh })
                    *g = select (used, *g, Quad {});
            }
        }
    }

    void setAllPass (int i, const LineAllPass& a) noexcept
    {
        auto& lane = coefficients[(size_t) (i / 4)];
        const int k = i % 4;
        lane.b0[k] = a.b0;
        lane.b1[k] = a.b1;
        lane.a1[k] = a.a1;
        lane.a2[k] = a.a2;
    }

    // Steps every line's length and LFO through the next n samples (1 .. maxRun) and works out
    // each sample's delay; depth[j] is the modulation depth of sample j. The LFOs of four lines
    // step together, and their sines are taken four at a time.
    [[gnu::always_inline]] void planDelays (const float* depth, int n) noexcept
    {
        jassert (n >= 1 && n <= maxRun);
        const int padded = (n + 3) & ~3;
        alignas (16) float lengths[count][maxRun];
        bool glidingLines[count];
        Quad phase[quads] {}, step[quads] {};
        for (int i = 0; i < count; ++i)
        {
            auto& l = lines[(size_t) i];
            glidingLines[i] = l.lengthGliding();
            if (glidingLines[i])
            {
                l.stepLength (n, lengths[i]);
                std::fill (lengths[i] + n, lengths[i] + padded, 0.0f);
            }
            else
                lengths[i][0] = lengths[i][n - 1] = l.presentLength();
            phase[i / 4][i % 4] = l.lfoPhase();
            step[i / 4][i % 4] = l.lfoStep();
        }
        const Quad twoPi = broadcast (juce::MathConstants<float>::twoPi);
        Quad sines[maxRun][quads];
        for (int j = 0; j < n; ++j)
            for (int q = 0; q < quads; ++q)
            {
                Quad p = phase[q] + step[q];
                p = select (p >= twoPi, p - twoPi, p);
                phase[q] = p;
                sines[j][q] = fastSine (p);
            }
        for (int j = n; j < padded; ++j)
            for (auto& q : sines[j])
                q = Quad {};
        alignas (16) float sineRows[quads * 4][maxRun];
        transpose (sines, sineRows, n);
        // Every delay is at least its line's shortest length in the run times 1 - depth (the
        // lengths glide in a straight line, so the shortest is the first or the last).
        float deepest = 0.0f;
        for (int j = 0; j < n; ++j)
            deepest = std::max (deepest, depth[j]);
        shortestDelay = std::numeric_limits<float>::max();
        const Quad one = broadcast (1.0f);
        for (int i = 0; i < count; ++i)
        {
            auto& l = lines[(size_t) i];
            l.setLfoPhase (phase[i / 4][i % 4]);
            float* d = delays[(size_t) i].data();
            // Past n the lengths are 0 (or a line's steady length), the delays there finite.
            const bool gliding = glidingLines[i];
            const Quad steady = broadcast (lengths[i][0]);
            for (int j = 0; j < padded; j += 4)
            {
                Quad base = steady, sine, amount;
                if (gliding)
                    __builtin_memcpy (&base, lengths[i] + j, sizeof (base));
                __builtin_memcpy (&sine, sineRows[i] + j, sizeof (sine));
                __builtin_memcpy (&amount, depth + j, sizeof (amount));
                const Quad v = base + base * sine * amount;
                const Quad delay = select (one < v, v, one);  // std::max (1, v)
                __builtin_memcpy (d + j, &delay, sizeof (delay));
            }
            l.setDelayInUse (d[n - 1]);
            shortestDelay = std::min (shortestDelay, std::min (lengths[i][0], lengths[i][n - 1]) * (1.0f - deepest));
        }
        // Rounding of the delays' sums stays far below a sample.
        shortestDelay -= 1.0f;
    }

    // The n planned samples: each reads every line, hands the reads r to matrix (sample index, r,
    // then the values v for the loop and the inputs added after it, as quads), and writes
    // saturation (decay filter (all-pass (v))) + input into each line. When every delay of the
    // run is at least n samples, no read needs a write of the run: the lines are read for the
    // whole run first and written after it.
    template <typename Matrix>
    [[gnu::always_inline]] void run (int n, Matrix&& matrix) noexcept
    {
        auto s = state;
        const auto& c = coefficients;
        const auto loop = [&s, &c] (const Quad* v, const Quad* input, Quad* out) __attribute__ ((always_inline)) {
            for (int q = 0; q < quads; ++q)
            {
                auto& f = s[(size_t) q];
                const auto& k = c[(size_t) q];
                const Quad x = v[q];
                // b2 = 1: b2 x2 is x2 exactly.
                const Quad y = k.b0 * x + k.b1 * f.x1 + f.x2 - k.a1 * f.y1 - k.a2 * f.y2;
                f.x2 = f.x1;
                f.x1 = x;
                f.y2 = f.y1;
                f.y1 = y;
                f.lp1 += (y - f.lp1) * k.cLow;
                f.lp2 += (y - f.lp2) * k.cHigh;
                const Quad z = f.lp1 * k.gLow + (f.lp2 - f.lp1) * k.gMid + (y - f.lp2) * k.gHigh;
                out[q] = fastTanh (z) + input[q];
            }
        };

        if (shortestDelay >= (float) n && lines[0].canRunAhead (n))
        {
            // rows[line][sample] <-> frames[sample][quad], four lines by four samples at a time.
            alignas (16) float rows[quads * 4][maxRun];
            for (int i = 0; i < count; ++i)
            {
                lines[(size_t) i].prefetch (delays[(size_t) i][0]);
                lines[(size_t) i].readAhead (delays[(size_t) i].data(), n, rows[i]);
            }
            for (int i = count; i < quads * 4; ++i)
                std::fill (rows[i], rows[i] + maxRun, 0.0f);
            Quad frames[maxRun][quads];
            transpose (rows, frames, n);
            for (int j = 0; j < n; ++j)
            {
                Quad v[quads], input[quads];
                matrix (j, frames[j], v, input);
                loop (v, input, frames[j]);
            }
            transpose (frames, rows, n);
            for (int i = 0; i < count; ++i)
                lines[(size_t) i].writeAll (rows[i], n);
        }
        else
        {
            for (int j = 0; j < n; ++j)
            {
                Quad r[quads] {};
                for (int i = 0; i < count; ++i)
                    r[i / 4][i % 4] = lines[(size_t) i].read (delays[(size_t) i][(size_t) j]);
                Quad v[quads], input[quads], out[quads];
                matrix (j, r, v, input);
                loop (v, input, out);
                for (int i = 0; i < count; ++i)
                    lines[(size_t) i].write (out[i / 4][i % 4]);
            }
        }
        state = s;
    }

private:
    struct Coefficients
    {
        Quad b0 {}, b1 {}, a1 {}, a2 {};
        Quad cLow {}, cHigh {}, gLow {}, gMid {}, gHigh {};
    };
    struct State
    {
        Quad x1 {}, x2 {}, y1 {}, y2 {}, lp1 {}, lp2 {};
    };

    std::array<Coefficients, quads> coefficients {};
    std::array<State, quads> state {};
    std::array<std::array<float, maxRun>, count> delays {};
    float shortestDelay = 1.0f;

    static void transpose (const float (&rows)[quads * 4][maxRun], Quad (&frames)[maxRun][quads], int n) noexcept
    {
        for (int q = 0; q < quads; ++q)
            for (int j = 0; j < n; j += 4)
            {
                Quad a, b, c, d;
                __builtin_memcpy (&a, rows[4 * q] + j, sizeof (a));
                __builtin_memcpy (&b, rows[4 * q + 1] + j, sizeof (b));
                __builtin_memcpy (&c, rows[4 * q + 2] + j, sizeof (c));
                __builtin_memcpy (&d, rows[4 * q + 3] + j, sizeof (d));
                const Quad ab0 = __builtin_shufflevector (a, b, 0, 4, 1, 5), ab1 = __builtin_shufflevector (a, b, 2, 6, 3, 7);
                const Quad cd0 = __builtin_shufflevector (c, d, 0, 4, 1, 5), cd1 = __builtin_shufflevector (c, d, 2, 6, 3, 7);
                frames[j][q] = __builtin_shufflevector (ab0, cd0, 0, 1, 4, 5);
                frames[j + 1][q] = __builtin_shufflevector (ab0, cd0, 2, 3, 6, 7);
                frames[j + 2][q] = __builtin_shufflevector (ab1, cd1, 0, 1, 4, 5);
                frames[j + 3][q] = __builtin_shufflevector (ab1, cd1, 2, 3, 6, 7);
            }
    }
    static void transpose (const Quad (&frames)[maxRun][quads], float (&rows)[quads * 4][maxRun], int n) noexcept
    {
        for (int q = 0; q < quads; ++q)
            for (int j = 0; j < n; j += 4)
            {
                const Quad a = frames[j][q], b = frames[j + 1][q], c = frames[j + 2][q], d = frames[j + 3][q];
                const Quad ab0 = __builtin_shufflevector (a, b, 0, 4, 1, 5), ab1 = __builtin_shufflevector (a, b, 2, 6, 3, 7);
                const Quad cd0 = __builtin_shufflevector (c, d, 0, 4, 1, 5), cd1 = __builtin_shufflevector (c, d, 2, 6, 3, 7);
                const Quad row0 = __builtin_shufflevector (ab0, cd0, 0, 1, 4, 5), row1 = __builtin_shufflevector (ab0, cd0, 2, 3, 6, 7);
                const Quad row2 = __builtin_shufflevector (ab1, cd1, 0, 1, 4, 5), row3 = __builtin_shufflevector (ab1, cd1, 2, 3, 6, 7);
                __builtin_memcpy (rows[4 * q] + j, &row0, sizeof (row0));
                __builtin_memcpy (rows[4 * q + 1] + j, &row1, sizeof (row1));
                __builtin_memcpy (rows[4 * q + 2] + j, &row2, sizeof (row2));
                __builtin_memcpy (rows[4 * q + 3] + j, &row3, sizeof (row3));
            }
    }
};

} // namespace Tidewrack
