#include "proof/RunDispatch.h"

namespace marrowick
{
namespace
{
bool isSet (double time) { return time > 0.0; }
} // namespace

void dispatchBeforeTransport (RunState& s, const RunFacts& facts, const RunStarts& starts)
{
    if (s.labRunTicks > 0 && --s.labRunTicks == 0)
        starts.labRender();

    if (s.engineRunStage > 0)
        starts.engineStep();

    if (isSet (s.deviceRunAt) && facts.now - s.deviceRunAt > 3000.0)
    {
        s.deviceRunAt = 0.0;
        starts.deviceRun();
    }

    if (isSet (s.dropCheckAt) && ((facts.trackCount == 5 && facts.firstTrackClips == 2) || facts.now > s.dropCheckAt))
    {
        s.dropCheckAt = 0.0;
        starts.dropCheck();
    }

    if (isSet (s.labProofAt)
        && (((int64_t) facts.trackCount >= s.sourcingTrackCount + 2 && facts.labStatus.startsWith ("Added Atmospheric"))
            || facts.now > s.labProofAt))
    {
        s.labProofAt = 0.0;
        starts.labProof();
    }
}

void dispatchAfterRefresh (RunState& s, bool engineReady, const RunStarts& starts)
{
    if (s.previewRunTicks <= 0)
        return;
    ++s.previewRunTickCount;
    if (engineReady)
        --s.previewRunTicks;
    if (s.previewRunTicks == 0 || s.previewRunTickCount >= 1200)
    {
        // The run ends the program only through the quit request, which takes further ticks; a
        // request left standing would start it again on each of them.
        s.previewRunTicks = 0;
        s.previewRunTickCount = 0;
        starts.preview();
    }
}
} // namespace marrowick
