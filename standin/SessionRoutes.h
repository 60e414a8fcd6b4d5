#pragma once

#include "standin/RouteTable.h"

namespace marrowick::standin
{
// Leases, heartbeat, release, health and models. Their fault switches, beside those of RouteTable:
//   leaseInstance=id  leaseToken=short  leaseId=empty|nonhex  leaseless (no lease headers required)
//   healthLoadingMs=n  healthError=CODE  healthStatus=text  healthInstance=id  fixedLoopLength=false
//   backends=none|duplicate|notready  musicUnavailable  musicUnqualified
void addSessionRoutes (RouteTable& routes, EngineContext& context);
} // namespace marrowick::standin
