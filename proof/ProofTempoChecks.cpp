#include "proof/ProofStages.h"

namespace marrowick
{
ProofStage tempoStage ()
{
    return {"T1 tempo, grid and loop", {}};
}
} // namespace marrowick
