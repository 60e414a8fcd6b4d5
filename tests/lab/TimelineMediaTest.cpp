/*
 * Checks that buildTimelinePeaks keeps the largest absolute sample of each block across both
 * channels, counts a shorter last block as well, and returns no peaks at all for zero frames.
 */
#include "lab/TimelineMedia.h"

#include <gtest/gtest.h>

using namespace marrowick::lab;

TEST (TimelinePeaksTable, OnePeakPerBlockOverAllChannels)
{
    std::vector<float> left (600, 0.0f), right (600, 0.0f);
    left[10] = -0.5f;     // block 0
    right[300] = 0.75f;   // block 1
    left[511] = 0.25f;    // block 1, smaller
    right[599] = -1.0f;   // block 2, the partial last one
    const float* channels[] = { left.data(), right.data() };
    const auto table = buildTimelinePeaks (channels, 2, 600);
    EXPECT_EQ (table.frames, 600);
    EXPECT_EQ (table.peaks, (std::vector<float> { 0.5f, 0.75f, 1.0f }));
    EXPECT_TRUE (buildTimelinePeaks (channels, 2, 0).peaks.empty());
}
