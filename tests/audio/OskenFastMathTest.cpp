#include "audio/effects/OskenFastMath.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

using namespace marrowick::lab;

namespace
{
// The error of a float result against the exact value, in units of the last place of a float of
// that size (at least the smallest normal's unit, so that values near 0 are judged absolutely).
double ulpsOff (float got, double exact)
{
    const double magnitude = std::max (std::abs (exact), (double) std::numeric_limits<float>::min());
    const double ulp = std::ldexp (1.0, std::ilogb ((float) magnitude) - 23);
    return std::abs ((double) got - exact) / ulp;
}
} // namespace

// Every function over the range the processor feeds it, swept densely on a logarithmic or linear
// grid, against the double-precision library.
TEST (OskenFastMath, StaysWithinTwoUnitsInTheLastPlace)
{
    struct Case
    {
        const char* name;
        std::function<float (float)> fast;
        std::function<double (double)> exact;
        double from, to;
        bool logarithmic;
        double ulps;  // the largest error allowed
    };
    const Case cases[] = {
        { "exp", oskenmath::exp, [] (double x) { return std::exp (x); }, -80.0, 80.0, false, 2.0 },
        { "exp near 0", oskenmath::exp, [] (double x) { return std::exp (x); }, -0.01, 0.01, false, 1.0 },
        { "tanh", oskenmath::tanh, [] (double x) { return std::tanh (x); }, -12.0, 12.0, false, 2.0 },
        { "tanh small", oskenmath::tanh, [] (double x) { return std::tanh (x); }, 1e-30, 0.7, true, 2.0 },
        { "gain exp", oskenmath::expOfGain, [] (double x) { return std::exp (x); }, -87.0, 88.0, false, 0.51 },
        { "gain exp near 0", oskenmath::expOfGain, [] (double x) { return std::exp (x); }, -0.01, 0.01, false, 0.51 },
    };
    for (const auto& c : cases)
    {
        double worst = 0.0, worstAt = 0.0;
        constexpr int steps = 400000;
        for (int i = 0; i <= steps; ++i)
        {
            const double u = (double) i / steps;
            const float x = (float) (c.logarithmic ? c.from * std::pow (c.to / c.from, u) : c.from + (c.to - c.from) * u);
            const double off = ulpsOff (c.fast (x), c.exact ((double) x));
            if (off > worst)
            {
                worst = off;
                worstAt = x;
            }
        }
        EXPECT_LE (worst, c.ulps) << c.name << " at " << worstAt;
    }
}

// The level in dB is what the envelope follows, the gain of dB what every sample gets: both the
// nearest float to the exact value (within half a unit in the last place and a hair), or a
// billionth of a dB around 0 dB.
TEST (OskenFastMath, LevelInDecibelsAndGainOfDecibels)
{
    double worstLevel = 0.0, worstGain = 0.0;
    for (int i = 0; i <= 200000; ++i)
    {
        const float x = (float) std::pow (10.0, -10.0 + 14.0 * i / 200000.0);
        const double exactDb = 20.0 * std::log10 ((double) (x + 1e-9f));
        const double off = std::abs ((double) oskenmath::levelDb (x) - exactDb);
        worstLevel = std::max (worstLevel, off < 1e-9 ? 0.0 : ulpsOff (oskenmath::levelDb (x), exactDb));
        const float db = (float) (-200.0 + 230.0 * i / 200000.0);
        worstGain = std::max (worstGain, ulpsOff (oskenmath::gainOfDb (db), std::exp ((double) (db * 0.115129254649702f))));
    }
    EXPECT_LE (worstLevel, 0.51);
    EXPECT_LE (worstGain, 0.51);
    EXPECT_EQ (oskenmath::gainOfDb (0.0f), 1.0f);
}

// What the library does with the ends of the range and with values that are not numbers.
TEST (OskenFastMath, EdgesAsTheLibraryGivesThem)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        float got, expected;
    };
    const Case cases[] = {
        { "level of 0", oskenmath::levelDb (0.0f), -180.0f },
        { "level of -1e-9", oskenmath::levelDb (-1e-9f), -180.0f },
        { "level of NaN", oskenmath::levelDb (nan), -180.0f },
        { "level of infinity", oskenmath::levelDb (inf), inf },
        { "exp of -infinity", oskenmath::exp (-inf), 0.0f },
        { "exp of -100", oskenmath::exp (-100.0f), 0.0f },
        { "exp of infinity", oskenmath::exp (inf), inf },
        { "exp of 100", oskenmath::exp (100.0f), inf },
        { "exp of 0", oskenmath::exp (0.0f), 1.0f },
        { "tanh of infinity", oskenmath::tanh (inf), 1.0f },
        { "tanh of -infinity", oskenmath::tanh (-inf), -1.0f },
        { "tanh of 10", oskenmath::tanh (10.0f), std::tanh (10.0f) },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.got, c.expected) << c.name;
        EXPECT_EQ (std::signbit (c.got), std::signbit (c.expected)) << c.name;
    }
    EXPECT_TRUE (std::isnan (oskenmath::exp (nan)));
    EXPECT_TRUE (std::isnan (oskenmath::tanh (nan)));
    EXPECT_NEAR (oskenmath::levelDb (std::numeric_limits<float>::max()), 20.0f * std::log10 (std::numeric_limits<float>::max()), 1e-4f);
}

// The forms that work through a buffer, two or four values at a time where they can, give the bits
// of the one-value forms: for ordinary values, both ends of the range, odd lengths and what is not a number.
TEST (OskenFastMath, BufferFormsGiveTheBitsOfTheSingleValueForms)
{
    juce::Random r (5);
    std::vector<float> values { 0.0f, -0.0f, 1e-9f, -1e-9f, 1.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 760.0f, -760.0f, 771.0f, -758.0f };
    for (int i = 0; i < 20000; ++i)
        values.push_back ((r.nextBool() ? 1.0f : -1.0f) * (float) std::pow (10.0, -12.0 + 16.0 * r.nextDouble()));  // levels
    for (int i = 0; i < 20000; ++i)
        values.push_back ((float) (-800.0 + 1600.0 * r.nextDouble()));  // gains in dB
    values.push_back (0.5f);
    struct Case
    {
        const char* name;
        void (*buffer) (float*, int);
        float (*single) (float);
    };
    for (int i = 0; i < 20000; ++i)
        values.push_back ((float) (-12.0 + 24.0 * r.nextDouble()));  // clipped samples
    const auto tanhs = [] (float* x, int n) { oskenmath::tanhs (x, (size_t) n); };
    // Both the two-wide forms and, where the processor has AVX2, the four-wide ones.
    const auto narrowLevels = [] (float* x, int n) { oskenmath::levelsDbOn (x, n, false); };
    const auto narrowGains = [] (float* x, int n) { oskenmath::gainsOfDbOn (x, n, false); };
    const auto wideLevels = [] (float* x, int n) { oskenmath::levelsDbOn (x, n, oskenmath::avx2Available()); };
    const auto wideGains = [] (float* x, int n) { oskenmath::gainsOfDbOn (x, n, oskenmath::avx2Available()); };
    for (const Case& c : { Case { "levelsDb", oskenmath::levelsDb, oskenmath::levelDb }, Case { "gainsOfDb", oskenmath::gainsOfDb, oskenmath::gainOfDb },
                           Case { "levelsDb two-wide", narrowLevels, oskenmath::levelDb }, Case { "gainsOfDb two-wide", narrowGains, oskenmath::gainOfDb },
                           Case { "levelsDb four-wide", wideLevels, oskenmath::levelDb }, Case { "gainsOfDb four-wide", wideGains, oskenmath::gainOfDb },
                           Case { "tanhs", tanhs, oskenmath::tanh } })
    {
        values.resize (values.size() | 1);  // an odd count: the last goes alone
        auto got = values;
        c.buffer (got.data(), (int) got.size());
        for (size_t i = 0; i < values.size(); ++i)
        {
            const float expected = c.single (values[i]);
            ASSERT_EQ (std::memcmp (&got[i], &expected, sizeof expected), 0) << c.name << " of " << values[i] << ": " << got[i] << " vs " << expected;
        }
    }
}
