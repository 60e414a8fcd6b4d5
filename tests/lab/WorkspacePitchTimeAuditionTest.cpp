#include "lab/WorkspacePitchTimeAudition.h"

#include <gtest/gtest.h>

#include <limits>

using namespace marrowick::lab;

// The other side goes on from the same moment of the source: positions scale with the lengths,
// and nothing left to hear starts the other side from its beginning.
TEST (AuditionContinueFrame, CarriesThePositionThroughTheSource)
{
    struct Case
    {
        int64_t reached, from, to, expected;
        const char* what;
    };
    const Case cases[] = {
        { 15000, 30000, 24000, 12000, "new (1.25) to original: the same source frame" },
        { 12000, 24000, 30000, 15000, "original to new" },
        { 1, 30000, 24000, 1, "0.8 rounds to the nearest frame" },
        { 3, 24000, 30000, 4, "3.75 rounds up" },
        { 2, 4, 6, 3, "a half rounds up" },
        { 0, 30000, 24000, 0, "at the start" },
        { 29999, 30000, 24000, 23999, "the last frame of the longer side" },
        { 30000, 30000, 24000, 0, "played out: from the beginning" },
        { 40000, 30000, 24000, 0, "past the end: from the beginning" },
        { 23999, 24000, 12, 0, "lands on the other side's end: from the beginning" },
        { -5, 30000, 24000, 0, "before the start" },
        { 100, 0, 24000, 0, "the side's length unknown" },
        { 100, 24000, 0, 0, "the other side's length unknown" },
        { 5000000, 5760000, 23040000, 20000000, "two minutes at 48 kHz against eight: no overflow" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (auditionContinueFrame (c.reached, c.from, c.to), c.expected) << c.what;
}

TEST (AuditionContinueFrame, SecondsAreFramesAtTheRate)
{
    EXPECT_DOUBLE_EQ (auditionContinueSeconds (0.3125, 30000, 24000, 48000), 0.25);
    // A reported position a hair off its frame still names that frame.
    EXPECT_DOUBLE_EQ (auditionContinueSeconds (15000.0 / 48000.0 - 1e-9, 30000, 24000, 48000), 12000.0 / 48000.0);
    EXPECT_EQ (auditionContinueSeconds (0.7, 30000, 24000, 48000), 0.0) << "past the end";
    EXPECT_EQ (auditionContinueSeconds (0.1, 30000, 24000, 0), 0.0) << "no rate";
    EXPECT_EQ (auditionContinueSeconds (std::numeric_limits<double>::quiet_NaN(), 30000, 24000, 48000), 0.0);
    EXPECT_EQ (auditionContinueSeconds (std::numeric_limits<double>::infinity(), 30000, 24000, 48000), 0.0);
}
