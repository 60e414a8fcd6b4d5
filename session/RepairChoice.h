#pragma once

#include "engine/RuntimeConnection.h"

namespace marrowick
{
// The choice made in the connection-recovery dialog; the session only carries it to the repair,
// so it is the repair's own request.
using RepairChoice = RepairRequest;
} // namespace marrowick
