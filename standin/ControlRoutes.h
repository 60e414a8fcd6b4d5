#pragma once

#include "standin/RouteTable.h"

#include <functional>

namespace marrowick::standin
{
// The test harness's controls, outside /v1/ and behind the bearer token (no lease):
//   POST /_standin/switches   {"name":"value"|null,...}: set or clear fault switches at run time
//   GET  /_standin/requests   the requests received so far (secrets masked)
//   POST /_standin/crash      the process ends at once, leaving its discovery record behind
//   POST /_standin/new-instance  the engine carries on as a new instance (same port and token)
//   POST /_standin/stop       a clean exit
//   POST /_standin/age-leases {"ms":n}: every lease ages by n ms at once, as if that time had passed
void addControlRoutes (RouteTable& routes, EngineContext& context, std::function<void()> republish);
} // namespace marrowick::standin
