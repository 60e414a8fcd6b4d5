#include "proof/ProofStages.h"

namespace marrowick
{
ProofStage dragOutStage ()
{
    return {"DRAG-OUT and STARTUP", {}};
}
} // namespace marrowick
