#pragma once

#include "session/SessionView.h"

namespace marrowick
{
struct StartupOverlayStep
{
    int stage = 1;       // StartupSurface::Stage
    juce::String text;
};

// What the start-up cover shows `elapsedMs` after start-up began, given the latest session view:
// it may end (stage 0) once the saved session was restored or the storage is known to be blocked,
// and the engine has settled or a minute has passed, but never before 1200 ms; until then stage 1,
// 2 from 8 s and 3 from 20 s, with a text naming what the program is waiting for.
StartupOverlayStep startupOverlayStep (const SessionView& view, double elapsedMs);
} // namespace marrowick
