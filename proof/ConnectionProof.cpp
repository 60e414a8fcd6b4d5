/*
 * Gathers facts about the engine connection into one JSON object: two come from the caller, the
 * others are read from the client folders, the saved connection and the environment during the
 * call.
 */
#include "proof/ConnectionProof.h"

#include "engine/ClientFolders.h"
#include "engine/RuntimeConnection.h"

namespace marrowick
{
namespace
{
// A variable that is unset gives the empty default, so unset and set to nothing both read as
// false.
bool environmentSet (const char* name) { return juce::SystemStats::getEnvironmentVariable (name, {}).isNotEmpty(); }
} // namespace

juce::var connectionProof (bool engineReady, int libraryCount)
{
    const auto saved = readSavedConnection (runtimeConnectionFile());
    auto proof = std::make_unique<juce::DynamicObject>();
    proof->setProperty ("ready", engineReady);
    proof->setProperty ("stateDirectory", clientStateDirectory().getFullPathName());
    proof->setProperty ("libraryRoot", libraryDirectory().getFullPathName());
    proof->setProperty ("launcherPath", saved.valid ? saved.launcherPath.getFullPathName() : juce::String());
    proof->setProperty ("stateEnvironmentOverride", environmentSet ("MW_CLIENT_STATE_DIR"));
    proof->setProperty ("launcherEnvironmentOverride", environmentSet ("MW_LAUNCHER_PATH"));
    proof->setProperty ("libraryCount", libraryCount);
    // The var counts references to the released object and deletes it with the last one.
    return juce::var (proof.release());
}
} // namespace marrowick
