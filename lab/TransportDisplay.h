#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

namespace marrowick::lab
{
// The transport step of the LAB timer: what the Play button, the seek bar and the timeline show of
// the engine's playhead, and only when it changed since the last tick.
struct ShownTransport
{
    int64_t playheadFrame = -1;  // nothing shown yet
    bool playing = false;
    double seekPosition = 0.0;
};

struct TransportUpdate
{
    bool changed = false;              // the timeline and the readout repaint
    juce::String playText;             // "Pause" while playing, else "Play"
    std::optional<double> seekPosition; // set when the seek bar moved by more than 0.0001
    bool followPlayhead = false;       // the timeline scrolls along while playing
};

TransportUpdate transportTick (ShownTransport& shown, int64_t playheadFrame, bool playing, int64_t projectLengthFrames);
} // namespace marrowick::lab
