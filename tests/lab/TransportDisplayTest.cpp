/*
 * Feeds a sequence of playhead readings to the transport display and checks which control updates
 * each one yields.
 */
#include "lab/TransportDisplay.h"

#include <gtest/gtest.h>

using namespace marrowick::lab;

TEST (TransportDisplayTest, OnlyChangesReachTheControls)
{
    struct Tick
    {
        const char* what;
        int64_t playhead;
        bool playing;
        int64_t length;
        bool changed;
        const char* playText;
        std::optional<double> seek;
    };
    // Each row is judged against the state left by the row before it, so their order matters. From
    // 24000 to 24004 of 48000 the bar would move by 0.000083, too little for a seek, yet the tick
    // still counts as changed. Past the end the position is held at 1.0, and a zero length gives
    // 0.0.
    const Tick ticks[] {
        { "first tick at zero", 0, false, 48000, true, "Play", std::nullopt },  // the bar already sits at 0
        { "nothing moved", 0, false, 48000, false, "", std::nullopt },
        { "play starts", 0, true, 48000, true, "Pause", std::nullopt },
        { "half way", 24000, true, 48000, true, "Pause", 0.5 },
        { "a frame on: under 0.0001", 24004, true, 48000, true, "Pause", std::nullopt },
        { "stopped past the end", 48100, false, 48000, true, "Play", 1.0 },
        { "an empty project", 10, false, 0, true, "Play", 0.0 },
    };
    ShownTransport shown;
    for (const auto& t : ticks)
    {
        SCOPED_TRACE (t.what);
        const auto update = transportTick (shown, t.playhead, t.playing, t.length);
        EXPECT_EQ (update.changed, t.changed);
        EXPECT_EQ (update.playText, t.playText);
        EXPECT_EQ (update.seekPosition, t.seek);
        EXPECT_EQ (update.followPlayhead, t.changed && t.playing);
    }
}
