#include "proof/ProofStages.h"

namespace marrowick
{
ProofStage sourcingResultsStage ()
{
    return {"sourcing results (ADD AS TRACK, drop frame, retrieved sound, playback)", {}};
}
ProofStage pitchTimeStage ()
{
    return {"PITCH / TIME", {}};
}
ProofStage editingStage ()
{
    return {"E1 editing", {}};
}
} // namespace marrowick
