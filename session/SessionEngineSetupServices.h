#pragma once

#include "session/SessionEngineSetup.h"

#include <memory>

namespace marrowick
{
// The session's engine setup on this machine's real installation: the runtime connection file beside
// the program, the installation search and verification, and the engine start through its launcher.
std::shared_ptr<SessionEngineSetup> makeSessionEngineSetup();
} // namespace marrowick
