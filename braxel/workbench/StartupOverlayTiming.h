#pragma once

#include "session/SessionView.h"

#include <optional>

namespace marrowick
{
// What the start-up cover shows: stage 0 ends it; 1, 2 and 3 say how long the wait has been.
struct OverlayStep
{
    int stage = 1;
    juce::String text;
    double elapsedMs = 0.0;

    bool operator== (const OverlayStep&) const = default;
};

// The step `elapsedMs` after the first tick. The cover may end once the saved session was restored
// or is known to be unusable, and the engine has settled or a minute has passed; never before
// 1.2 s, so it does not flash. Until then stage 1, 2 from 8 s and 3 from 20 s.
OverlayStep overlayStepAt (const SessionView& view, double elapsedMs);

// The cover's clock: it starts on the first tick while the workspace is showing and stops for
// good at stage 0.
class StartupOverlayClock
{
public:
    // The step to show on this tick; none while the workspace is not showing or once it ended.
    std::optional<OverlayStep> tick (const SessionView& view, double nowMs, bool showing);

    bool active() const { return isActive; }

private:
    bool isActive = true;
    std::optional<double> startMs;
};
} // namespace marrowick
