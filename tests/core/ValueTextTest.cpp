/*
 * Fixes the exact text shown for numbers and for times given as a frame count and a rate.
 */
#include "core/ValueText.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
TEST (ValueTextTest, FormatNumber)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // At most three decimals are kept and trailing zeros dropped: 1.23456 becomes 1.235 and 2.0001
    // becomes 2. A value that rounds to zero loses its minus sign.
    for (auto c : { Case { 3.0, "3" }, Case { -12.0, "-12" }, Case { 100.0, "100" }, Case { 0.0, "0" }, Case { -0.0, "0" },
                    Case { 1.5, "1.5" }, Case { 0.25, "0.25" }, Case { 2.125, "2.125" }, Case { 0.1, "0.1" },
                    Case { -0.75, "-0.75" }, Case { 1.23456, "1.235" }, Case { 2.0001, "2" }, Case { -0.0001, "0" },
                    Case { 4294967296.0, "4294967296" }, Case { -3.0e12, "-3000000000000" },
                    Case { 1.0e20, "100000000000000000000" } })
        EXPECT_EQ (formatNumber (c.value), c.text) << c.value;
}

TEST (ValueTextTest, FormatTime)
{
    struct Case
    {
        int64_t frames, rate;
        bool pad;
        const char* text;
    };
    // Times round to the nearest millisecond: at 44100, 22 frames are 0.499 ms and give 0, 23 are
    // 0.522 ms and give 1. A rate of 0 counts as 1, negative frames show as zero, and minutes run
    // past 59 instead of turning into hours.
    for (auto c : { Case { 44100, 44100, false, "0:01.000" }, Case { 120 * 44100, 44100, true, "02:00.000" },
                    Case { -5, 44100, false, "0:00.000" }, Case { 22, 44100, false, "0:00.000" },
                    Case { 23, 44100, false, "0:00.001" }, Case { 0, 48000, true, "00:00.000" },
                    Case { (int64_t) 48000 * 3725 + 24, 48000, false, "62:05.001" },
                    Case { 3, 0, false, "0:03.000" }, Case { 3, 1, false, "0:03.000" }, Case { 0, -44100, false, "0:00.000" },
                    Case { INT64_MAX, 48000, false, "3202559735019:01.163" } })
        EXPECT_EQ (formatTime (c.frames, c.rate, c.pad), c.text) << c.frames << " at " << c.rate;
}
} // namespace
