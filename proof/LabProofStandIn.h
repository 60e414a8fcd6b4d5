#pragma once

#include "proof/RunContext.h"

namespace marrowick
{
// The end of the LAB chain while this program holds no LAB proof run: lab-proof.json holds the
// chain's report so far ("sources", "liveFiveLanePlayback"), then "passed" false, "error" saying
// that the proof run is not built, "checks" and "failures"; the return value is 1. Never a pass.
void runLabProofStandIn (RunContext& run);
// The same on the run state alone.
void endChainWithoutProofRun (RunState& state, RunEnding& ending);
} // namespace marrowick
