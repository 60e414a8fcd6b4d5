#pragma once

#include "standin/RouteTable.h"

namespace marrowick::standin
{
// Jobs, artifacts, audio, keep, Library and bounce. Fault switches beside those of RouteTable and
// JobQueue: submitNoJobId, submitReplyDelayMs=n (the job is created, the reply comes late),
// jobState=text, jobRequestId=text, jobArtifactNoise (a malformed and a repeated id in the list),
// artifactShaCase, artifactDurationZero, audioNoLength, audioShort, audioWrongBytes,
// libraryExtras (an invalid and a repeated item), libraryItems=object.
void addGenerationRoutes (RouteTable& routes, EngineContext& context);
} // namespace marrowick::standin
