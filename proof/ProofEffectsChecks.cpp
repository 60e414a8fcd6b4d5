#include "proof/ProofStages.h"

namespace marrowick
{
ProofStage effectsStage ()
{
    return {"G2 and F1 effects and Channel Settings, G2 recovery", {}};
}
} // namespace marrowick
