#include "proof/ProofStages.h"

namespace marrowick
{
ProofStage generationStage ()
{
    return {"W4 and W5 generation workspace, readability audit", {}};
}
} // namespace marrowick
