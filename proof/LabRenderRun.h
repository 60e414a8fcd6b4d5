#pragma once

#include "proof/RunContext.h"

namespace marrowick
{
// The LAB render run, first of the LAB chain: writes the five fixture WAVs into "inputs", works
// the timeline of a two-clip project with synthetic mouse events, saves, reopens and bounces it,
// then builds, bounces and saves the five-lane project and starts its muted playback for the LAB
// device run (deviceRunAt). It sets labRunChecks to 16.
void runLabRenderRun (RunContext& run);
} // namespace marrowick
