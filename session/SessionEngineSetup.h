#pragma once

#include "engine/EngineVerification.h"
#include "session/SessionCommand.h"
#include "core/Outcome.h"

#include <functional>

namespace marrowick
{
// What the session uses of the engine setup: reading the saved connection, locating, verifying and
// launching the engine, reading its discovery and repairing the connection. The session holds one
// implementation and calls it only on its thread; every call that can wait takes the cancel check.
class SessionEngineSetup
{
public:
    using CancelCheck = std::function<bool()>;

    struct RuntimeConnection
    {
        bool exists = false;
        bool valid = false;
        bool stateFound = false;
        bool stateWritable = false;
        bool libraryFound = false;
        bool libraryWritable = false;
        bool launcherFound = false;
        juce::File launcherPath, stateDirectory, libraryRoot;
        juce::String message;
    };

    // A verified installation is known when it names a launcher and carries no message.
    struct EngineLocation
    {
        juce::File launcher;
        juce::File engineFolder;
        juce::String message;
        EngineVerification verification;   // the whole result, as the engine start needs it

        bool known() const { return launcher != juce::File() && message.isEmpty(); }
        void clear() { *this = {}; }
    };

    struct LaunchResult
    {
        bool ok = false;
        juce::File discoveryFile;
        juce::String code, message;
    };

    struct EngineDiscovery
    {
        juce::String baseUrl, bearerToken, instanceId;
    };

    struct RepairOutcome
    {
        bool ok = false;
        juce::String message;
    };

    virtual ~SessionEngineSetup() = default;

    virtual RuntimeConnection readRuntimeConnection() = 0;
    virtual EngineLocation findEngineInstallation (const CancelCheck& cancel) = 0;
    virtual EngineLocation verifyEngineFolder (const juce::File& folder, const CancelCheck& cancel, bool chosenByUser) = 0;
    virtual juce::File engineFolderFromLauncher (const juce::File& launcher) = 0;
    // Confirms the engine's configuration against the saved connection and saves the location. An
    // installation found elsewhere while the old one has no settings left is saved only when
    // `movedInstallationAccepted` (the user located it explicitly).
    [[nodiscard]] virtual juce::Result checkEngineConfiguration (const EngineLocation& location,
                                                                 const juce::File& openedStateFolder,
                                                                 const juce::File& openedLibraryFolder,
                                                                 bool movedInstallationAccepted) = 0;
    virtual LaunchResult launchEngine (const EngineLocation& location, const juce::String& clientId,
                                       const CancelCheck& cancel) = 0;
    virtual Outcome<EngineDiscovery> readEngineDiscovery (const juce::File& discoveryFile) = 0;
    virtual RepairOutcome repairSavedConnection (const RepairChoice& choice, const EngineLocation& verified) = 0;
};
} // namespace marrowick
