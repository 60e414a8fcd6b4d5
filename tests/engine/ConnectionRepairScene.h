#pragma once

#include "EngineLocationSaveFixture.h"
#include "engine/ConnectionFingerprint.h"
#include "engine/ConnectionRepair.h"
#include "engine/EngineFileChecks.h"
#include "engine/EngineInstallation.h"
#include "engine/RuntimeConnection.h"
#include "platform/NamedLock.h"
#include "support/ChildProcess.h"

#include <memory>

namespace enginetest
{
using namespace marrowick;

inline juce::String sessionText (const juce::String& selectedId = {})
{
    return "{\"schemaVersion\": 1, \"prompt\": \"rain\", \"durationSec\": 2.0, \"variants\": 2, \"selectedId\": \""
           + selectedId + "\", \"jobId\": \"\"}";
}

// The keys of a JSON object file, in their order.
inline juce::String keysOf (const juce::File& file)
{
    juce::StringArray names;
    const auto parsed = juce::JSON::parse (file.loadFileAsString());
    if (auto* object = parsed.getDynamicObject())
        for (const auto& p : object->getProperties())
            names.add (p.name.toString());
    return names.joinIntoString (",");
}

// A temporary tree for one repair: the folder of the executable with its runtime connection file,
// the user's workspace, and the verified stand-in installation with its shared Library.
struct RepairScene
{
    qvtest::TempDir temp;
    juce::File exe = temp / "exe";
    juce::File runtimeFile = exe.getChildFile ("marrowick-runtime.json");
    EngineVerification verification = verified().verification;
    juce::File engine = verification.selectedFolder;
    juce::File sharedLibrary = verification.sharedLibraryRoot;
    juce::File state = temp / "Workspace";
    juce::File library = state.getChildFile ("Library");
    std::unique_ptr<qvtest::ChildProcess> lockHolder;

    RepairScene() { exe.createDirectory(); }

    // A state folder with its saved session, and a Library with its kept sounds folder.
    static void makeWorkspace (const juce::File& s, const juce::File& l, const juce::String& selectedId = {})
    {
        s.createDirectory();
        s.getChildFile ("session.json").replaceWithText (sessionText (selectedId));
        l.getChildFile ("kept").createDirectory();
    }
    void makeWorkspace() const { makeWorkspace (state, library); }

    juce::DynamicObject::Ptr connection (const juce::File& s, const juce::File& l) const
    {
        return qvtest::runtimeConnectionObject (verification.launcherFile, s, l);
    }
    juce::DynamicObject::Ptr connection() const { return connection (state, library); }

    static void save (const juce::DynamicObject::Ptr& o, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText (juce::JSON::toString (juce::var (o.get()), true));
    }
    void save (const juce::DynamicObject::Ptr& o) const { save (o, runtimeFile); }

    // The choice as the recovery menu hands it over, with the runtime file's fingerprint taken now.
    RepairRequest choose (const juce::File& s, const juce::File& l, bool createsNew = false) const
    {
        RepairRequest r;
        r.stateDirectory = s;
        r.libraryRoot = l;
        r.createsNewWorkspace = createsNew;
        r.label = createsNew ? "New local workspace" : "Existing workspace selected";
        r.expectedFingerprint = connectionFingerprint (runtimeFile);
        r.engineFolder = engine;
        return r;
    }
    RepairRequest choose (bool createsNew = false) const { return choose (state, library, createsNew); }

    // A candidate read from another runtime connection file, as the candidate scan builds it.
    RepairRequest chooseInstalled (const juce::File& file) const
    {
        auto r = choose();
        r.runtimeFile = file;
        r.detail = connectionFingerprint (file);
        r.label = "Installed QUORVANE connection";
        return r;
    }

    // An old installation folder whose settings name `sharedRoot` as the shared Library.
    juce::File oldInstallation (const juce::File& sharedRoot) const
    {
        const auto folder = temp / "OldOrvex";
        folder.getChildFile (orvex::launcherPath).create();
        const auto config = folder.getChildFile (orvex::configPath);
        config.getParentDirectory().createDirectory();
        const auto text = engine.getChildFile (orvex::configPath).loadFileAsString();
        const auto line = "root = " + juce::JSON::toString (sharedLibrary.getFullPathName());
        config.replaceWithText (text.replace (line, "root = " + juce::JSON::toString (sharedRoot.getFullPathName())));
        return folder.getChildFile (orvex::launcherPath);
    }

    // Keeps a sound in `folder` with its sidecar, which names `claimedId` (the sound's own digest
    // when empty); answers the sound's digest.
    static juce::String keepSound (const juce::File& folder, const juce::String& name, const juce::String& content,
                                   const juce::String& claimedId = {})
    {
        folder.createDirectory();
        const auto sound = folder.getChildFile (name + ".wav");
        sound.replaceWithText (content);
        const auto digest = fileSha256 (sound, {});
        const auto id = claimedId.isEmpty() ? digest : claimedId;
        folder.getChildFile (name + ".wav.json")
            .replaceWithText ("{\"artifactId\": \"" + id + "\", \"files\": {\"final\": {\"sha256\": \"" + id + "\"}}}");
        return digest;
    }

    // Another process takes the locator lock of the runtime file and keeps it.
    void holdLock()
    {
        const auto name = locatorLockName (runtimeFile).toStdString();
        const auto lockFile = platform::NamedLock::lockFolder().getChildFile (platform::NamedLock::lockFileName (name));
        lockHolder = std::make_unique<qvtest::ChildProcess> (qvtest::ChildProcess::Options {
            { "/usr/bin/flock", lockFile.getFullPathName().toStdString(), "sleep", "60" } });
        qvtest::waitUntil ([&] {
            platform::NamedLock probe (name);
            return ! probe.tryEnter();
        }, std::chrono::seconds (10));
    }
};
} // namespace enginetest
