#include "proof/ProofStages.h"

namespace marrowick
{
ProofStage waveOneStage ()
{
    return {"B2 (project \"Wave 1 Check\")", {}};
}
ProofStage waveTwoStage ()
{
    return {"W2 (project \"Wave 2 Check\")", {}};
}
} // namespace marrowick
