#include "proof/ProofStages.h"

namespace marrowick
{
ProofStage stretchStage ()
{
    return {"W1 stretch, fit and follow tempo", {}};
}
ProofStage crossfadeStage ()
{
    return {"X1 crossfades", {}};
}
} // namespace marrowick
