#include "proof/ProofStages.h"

namespace marrowick
{
ProofStage mixerStage ()
{
    return {"M1 mixer and the two device benchmarks", {}};
}
} // namespace marrowick
