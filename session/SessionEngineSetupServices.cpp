#include "session/SessionEngineSetupServices.h"

#include "engine/ConnectionRepair.h"
#include "engine/DiscoveryRecord.h"
#include "engine/EngineLocationSave.h"
#include "engine/EngineLocator.h"
#include "engine/EngineStart.h"
#include "engine/RuntimeConnection.h"

namespace marrowick
{
namespace
{
SessionEngineSetup::EngineLocation locationOf (const EngineVerification& v)
{
    SessionEngineSetup::EngineLocation l;
    l.launcher = v.launcherFile;
    l.engineFolder = v.engineFolder;
    l.message = v.message;
    l.verification = v;
    return l;
}

class InstalledEngineSetup : public SessionEngineSetup
{
public:
    RuntimeConnection readRuntimeConnection() override
    {
        const auto saved = readSavedConnection (runtimeConnectionFile());
        RuntimeConnection r;
        r.exists = saved.fileExists;
        r.valid = saved.valid;
        r.stateFound = saved.stateFolderAvailable;
        r.stateWritable = saved.stateFolderWritable;
        r.libraryFound = saved.libraryAvailable;
        r.libraryWritable = saved.libraryWritable;
        r.launcherFound = saved.launcherAvailable;
        r.launcherPath = saved.launcherPath;
        r.stateDirectory = saved.stateDirectory;
        r.libraryRoot = saved.libraryRoot;
        r.message = saved.message;
        return r;
    }

    EngineLocation findEngineInstallation (const CancelCheck& cancel) override
    {
        return locationOf (locateEngine (cancel, false, {}, true));
    }

    EngineLocation verifyEngineFolder (const juce::File& folder, const CancelCheck& cancel, bool) override
    {
        return locationOf (marrowick::verifyEngineFolder (folder, cancel, false));
    }

    juce::File engineFolderFromLauncher (const juce::File& launcher) override
    {
        return marrowick::engineFolderFromLauncher (launcher);
    }

    bool checkEngineConfiguration (const EngineLocation& location, const juce::File& openedStateFolder,
                                   const juce::File& openedLibraryFolder, juce::String& message,
                                   bool movedInstallationAccepted) override
    {
        const auto saved = saveEngineLocation (runtimeConnectionFile(), location.verification, openedStateFolder,
                                               openedLibraryFolder, movedInstallationAccepted);
        if (saved.failed())
            message = saved.getErrorMessage();
        return saved.wasOk();
    }

    LaunchResult launchEngine (const EngineLocation& location, const juce::String& clientId, const CancelCheck& cancel) override
    {
        const auto started = startEngine (location.verification, clientId, cancel);
        return { started.started, started.discoveryFile, started.code, started.message };
    }

    bool readEngineDiscovery (const juce::File& file, EngineDiscovery& discovery, juce::String& message) override
    {
        const auto record = readDiscoveryRecord (file);
        if (record.failed())
        {
            message = record.getErrorMessage();
            return false;
        }
        discovery = { record.value().baseUrl, record.value().token, record.value().instanceId };
        return true;
    }

    RepairOutcome repairSavedConnection (const RepairChoice& choice, const EngineLocation& verified) override
    {
        const auto outcome = repairRuntimeConnection (runtimeConnectionFile(), choice, verified.verification);
        return { outcome.succeeded, outcome.message };
    }
};
} // namespace

std::shared_ptr<SessionEngineSetup> makeSessionEngineSetup()
{
    return std::make_shared<InstalledEngineSetup>();
}
} // namespace marrowick
