#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// What the program resolved of its engine connection, as "connection-proof.json" holds it (keys in
// this order): "ready" (the engine-ready flag of the latest session view), "stateDirectory" and
// "libraryRoot" (the client state and Library folders as the program resolves them, empty when
// none), "launcherPath" (of the runtime connection file beside the executable, empty when that is
// missing or invalid), "stateEnvironmentOverride" and "launcherEnvironmentOverride"
// (MW_CLIENT_STATE_DIR / MW_LAUNCHER_PATH set and not empty) and "libraryCount".
juce::var connectionProof (bool engineReady, int libraryCount);
} // namespace marrowick
