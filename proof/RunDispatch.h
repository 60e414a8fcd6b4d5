#pragma once

#include "braxel/RunState.h"

#include <functional>

namespace marrowick
{
// What the dispatch reads of the workspaces on one tick.
struct RunFacts
{
    double now = 0.0;                 // the high-resolution millisecond counter
    int trackCount = 0;               // tracks of the LAB project
    int firstTrackClips = 0;          // clips on its first track (0 without a track)
    juce::String labStatus;           // the LAB workspace's status text
    bool engineReady = false;         // the session view says the engine is ready
};

// The runs the dispatch starts, one entry point each. An empty entry is a composition fault; the
// program's table sets every one (proof/RunTable).
struct RunStarts
{
    std::function<void()> labRender;  // LAB render run, first of the LAB chain
    std::function<void()> engineStep; // one step of the LAB engine run
    std::function<void()> deviceRun;  // LAB device run
    std::function<void()> dropCheck;  // Library drop check, which runs the LAB sourcing run at its end
    std::function<void()> labProof;   // LAB proof run, last of the LAB chain
    std::function<void()> preview;    // preview run
};

// Steps 1 to 5 of a tick, before the transport and refresh step:
// 1. labRunTicks > 0: subtract 1; at 0 start the LAB render run (the request's 5 -> fifth tick).
// 2. engineRunStage > 0: one step of the LAB engine run, every tick until it sets the stage to 0.
// 3. deviceRunAt set and now - deviceRunAt > 3000 ms: clear it, start the LAB device run.
// 4. dropCheckAt set and (5 tracks with 2 clips on the first, or now > dropCheckAt): clear it,
//    start the Library drop check.
// 5. labProofAt set and (trackCount >= sourcingTrackCount + 2 and the LAB status begins with
//    "Added Atmospheric", or now > labProofAt): clear it, start the LAB proof run.
// Each field is its own request, so requests placed while another run is under way go on side by side.
void dispatchBeforeTransport (RunState& state, const RunFacts& facts, const RunStarts& starts);

// Step 6, after the transport and refresh step: while previewRunTicks > 0 count the tick; a tick on
// which the engine is ready takes one off previewRunTicks and the run starts when it reaches 0;
// otherwise it starts once 1200 ticks (60 s) have passed since the request. The request
// (previewRunTicks and its tick count) is cleared as the run starts, so it starts once.
void dispatchAfterRefresh (RunState& state, bool engineReady, const RunStarts& starts);
} // namespace marrowick
