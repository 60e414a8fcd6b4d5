#include "proof/ProofStages.h"

namespace marrowick
{
ProofStage waveThreeStage ()
{
    return {"W3 (project \"Wave 3 Check\")", {}};
}
} // namespace marrowick
