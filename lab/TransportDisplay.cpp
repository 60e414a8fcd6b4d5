/*
 * Compares the playhead and play state with what was last shown and returns only what the display
 * has to update. The caller keeps the shown state between ticks.
 */
#include "lab/TransportDisplay.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{
TransportUpdate transportTick (ShownTransport& shown, int64_t playheadFrame, bool playing, int64_t projectLengthFrames)
{
    TransportUpdate update;
    if (playheadFrame == shown.playheadFrame && playing == shown.playing)
        return update;
    update.changed = true;
    update.playText = playing ? "Pause" : "Play";
    const auto position = projectLengthFrames > 0
                              ? std::clamp ((double) playheadFrame / (double) projectLengthFrames, 0.0, 1.0)
                              : 0.0;
    // Measured from the last position handed out, not from the last tick, so steps too small to
    // show add up until the seek bar moves.
    if (std::abs (position - shown.seekPosition) > 0.0001)
    {
        update.seekPosition = position;
        shown.seekPosition = position;
    }
    update.followPlayhead = playing;
    shown.playheadFrame = playheadFrame;
    shown.playing = playing;
    return update;
}
} // namespace marrowick::lab
