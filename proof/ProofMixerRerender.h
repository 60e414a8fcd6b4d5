#pragma once

#include "lab/LabEditCycle.h"

namespace marrowick
{
// Renders, on the calling thread, every clip with active pitch/time whose processed audio is not
// decoded, commits each render into the package's cache, lets the clip name it and hands the
// decoded audio to the cycle, which then plays and bounces it. The page's own re-render posts its
// results to the message thread, which a run that never returns to the loop would not see. No undo
// step, as with the page's; the project is marked unsaved when a clip now names another render.
// Answers how many clips took one.
int rerenderMissingPitchTimeNow (lab::LabEditCycle& cycle);
} // namespace marrowick
