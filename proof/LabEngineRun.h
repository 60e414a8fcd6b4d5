#pragma once

#include "proof/RunContext.h"

namespace marrowick
{
// One step of the LAB engine run, called on every tick while engineRunStage > 0: CREATE -> REVIEW
// -> ADD AS TRACK through the ADD SOUND panel and the review shelf with the real engine, ending in
// lab-engine-proof.json (finishEngineRun). Stage 1 waits for the engine, 2 for the LAB generation's
// two candidates, 3 for the added track; every step first ends the run once 600 s have passed
// since the request.
void runLabEngineStep (RunContext& run);
} // namespace marrowick
