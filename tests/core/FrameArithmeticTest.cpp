/*
 * Pins down how frame counts convert between sample rates: rounding, limits and a zero source
 * rate.
 */
#include "core/FrameArithmetic.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
TEST (FrameArithmetic, ConvertFrames)
{
    EXPECT_EQ (convertFrames (44100, 44100, 48000), 48000);
    // 1 * 44100 / 48000 is 0.91875 and must give 1, so a positive fraction is not simply cut off.
    EXPECT_EQ (convertFrames (1, 48000, 44100), 1);
    EXPECT_EQ (convertFrames (12345, 96000, 96000), 12345);
    EXPECT_EQ (convertFrames (-3, 48000, 44100), -2);  // truncation toward zero
    // Twelve times this value does not fit in int64_t, so the result stays at the limit instead of
    // wrapping.
    EXPECT_EQ (convertFrames (std::numeric_limits<int64_t>::max(), 8000, 96000), std::numeric_limits<int64_t>::max());
    EXPECT_EQ (convertFrames (std::numeric_limits<int64_t>::min(), 8000, 96000), std::numeric_limits<int64_t>::min());
    EXPECT_EQ (convertFrames (100, 0, 48000), 0);  // no rate to convert from
}
} // namespace
