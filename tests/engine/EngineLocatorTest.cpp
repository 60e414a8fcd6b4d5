#include "engine/EngineLocator.h"
#include "engine/RuntimeConnection.h"
#include "engine/RuntimeIntegrity.h"

#include "EngineTestSupport.h"
#include "engine/EngineInstallation.h"
#include "platform/NamedLock.h"

#include <gtest/gtest.h>

using namespace marrowick;
using qvtest::ScopedEnvironment;
namespace msg = marrowick::engine_verification_messages;

namespace
{
// Everything the search reads, pointed into one temporary folder: the executable's folder (runtime
// connection file), the registry file and LOCALAPPDATA.
struct SearchPlaces
{
    // Members are built in declaration order, so temp has to stay first and the environment
    // members after the paths they read.
    qvtest::TempDir temp;
    juce::File exe = temp / "exe";
    juce::File registry = temp / "registry.json";
    juce::File localAppData = temp / "local";
    juce::File state = temp / "state";
    juce::File library = temp / "library";
    qvtest::ExecutableFolder exeFolder { exe };
    ScopedEnvironment registryEnv { "MW_REGISTRY_FILE", registry.getFullPathName().toRawUTF8() };
    ScopedEnvironment localEnv { "LOCALAPPDATA", localAppData.getFullPathName().toRawUTF8() };
    // A launcher path in the surrounding environment would override both the hint and the saved
    // folder, as OverridesAndRefusals shows.
    ScopedEnvironment launcherEnv { "MW_LAUNCHER_PATH", nullptr };

    // The registry file and the local folder are not made here, so until a test adds them those
    // sources hold nothing.
    SearchPlaces()
    {
        exe.createDirectory();
        state.createDirectory();
        library.createDirectory();
    }

    juce::File defaultFolder() const { return localAppData.getChildFile (orvex::defaultInstallFolder); }

    void saveLauncher (const juce::File& launcher) const
    {
        qvtest::writeRuntimeConnection (runtimeConnectionFile(), launcher, state, library);
    }

    // Both arguments go in as raw JSON: pathValue must bring its own quotes, and versionMember
    // must be empty or begin with a comma.
    void registerLauncher (const juce::String& pathValue, const juce::String& versionMember) const
    {
        registry.replaceWithText ("{\"HKEY_CURRENT_USER\\\\Software\\\\Marrowick\\\\Engine\": {\"LauncherPath\": " + pathValue
                                      + versionMember + "}}",
                                  false, false, nullptr);
    }
};

juce::String quoted (const juce::File& f) { return juce::JSON::toString (f.getFullPathName()); }
juce::File launcherOf (const juce::File& folder) { return folder.getChildFile (orvex::launcherPath); }

// A compiled cache of a package file, as the engine's Python leaves it.
juce::File addGeneratedCache (const qvtest::StandinInstallation& e)
{
    const auto cache = e / "runtime/lib/__pycache__/standin_probe.cpython-310.pyc";
    cache.getParentDirectory().createDirectory();
    cache.replaceWithText ("x", false, false, nullptr);
    return cache;
}
} // namespace

TEST (EngineLocator, CandidatesInOrderEachOnce)
{
    SearchPlaces p;
    // None of these folders is created, yet they are listed: the candidates come from paths alone,
    // and checking for an installation is left to locateEngine.
    const juce::File hint ("/srv/hint"), saved ("/srv/saved"), registered ("/srv/registered");
    p.saveLauncher (launcherOf (saved));
    p.registerLauncher (quoted (launcherOf (registered)), ", \"LauncherProtocolVersion\": 1");
    EXPECT_EQ (engineFolderCandidates (hint), (juce::Array<juce::File> { hint, saved, registered, p.defaultFolder() }));

    // The same folder from several sources appears once, at its first place.
    EXPECT_EQ (engineFolderCandidates (registered), (juce::Array<juce::File> { registered, saved, p.defaultFolder() }));
    EXPECT_EQ (engineFolderCandidates ({}), (juce::Array<juce::File> { saved, registered, p.defaultFolder() }));
}

TEST (EngineLocator, RegistryEntryNeedsProtocolOneAndAnAbsoluteLauncher)
{
    SearchPlaces p;
    const juce::File registered ("/srv/registered");
    struct Case
    {
        juce::String path;
        juce::String version;
        bool taken;
    };
    // The version is accepted as a number or as text. The fifth path is relative; the sixth is
    // absolute but does not end in the expected launcher path, so neither yields an engine folder.
    const Case cases[] = {
        { quoted (launcherOf (registered)), ", \"LauncherProtocolVersion\": 1", true },
        { quoted (launcherOf (registered)), ", \"LauncherProtocolVersion\": \"1\"", true },
        { quoted (launcherOf (registered)), "", false }, // a missing version reads as 0
        { quoted (launcherOf (registered)), ", \"LauncherProtocolVersion\": 2", false },
        { "\"srv/registered/launcher/launcher.exe\"", ", \"LauncherProtocolVersion\": 1", false },
        { quoted (registered.getChildFile ("bin/launcher.exe")), ", \"LauncherProtocolVersion\": 1", false },
    };
    for (const auto& c : cases)
    {
        p.registerLauncher (c.path, c.version);
        EXPECT_EQ (engineFolderCandidates ({}).contains (registered), c.taken) << c.path << c.version;
    }
    {
        // With no saved launcher and no registry file only the default folder is left, and a
        // relative LOCALAPPDATA rules that out too.
        ScopedEnvironment relative ("LOCALAPPDATA", "local");
        p.registry.deleteFile();
        EXPECT_TRUE (engineFolderCandidates ({}).isEmpty());
    }
}

TEST (EngineLocator, EachSourceWinsInOrder)
{
    SearchPlaces p;
    qvtest::StandinInstallation hint ("Hint"), saved ("Saved"), registered ("Registered");
    qvtest::StandinInstallation atDefault ("OrvexEngine");
    // SearchPlaces does not make this parent, and the move needs it.
    p.defaultFolder().getParentDirectory().createDirectory();
    ASSERT_TRUE (atDefault.folder().moveFileTo (p.defaultFolder()));
    p.saveLauncher (launcherOf (saved.folder()));
    p.registerLauncher (quoted (launcherOf (registered.folder())), ", \"LauncherProtocolVersion\": 1");

    // Sources drop out one at a time: the hint by not being passed, the saved one by losing its
    // folder, the registered one by losing its launcher. The connection file and registry entry
    // still name them, so the search has to pass over candidates that fail.
    EXPECT_EQ (locateEngine ({}, false, hint.folder(), false).engineFolder, hint.folder());
    EXPECT_EQ (locateEngine ({}, false, {}, false).engineFolder, saved.folder());
    saved.folder().deleteRecursively();
    EXPECT_EQ (locateEngine ({}, false, {}, false).engineFolder, registered.folder());
    (registered / "launcher/launcher.exe").deleteFile();
    const auto v = locateEngine ({}, false, {}, false);
    EXPECT_EQ (v.engineFolder, p.defaultFolder());
    // The moved default installation still verifies: its configuration is relocated.
    EXPECT_TRUE (v.isSuccessful()) << v.message;
    p.defaultFolder().deleteRecursively();
    // The last failure is reported when nothing verifies.
    EXPECT_EQ (locateEngine ({}, false, {}, false).message, msg::protectedFiles);
}

TEST (EngineLocator, OverridesAndRefusals)
{
    SearchPlaces p;
    qvtest::StandinInstallation e;
    // No runtime connection file: its message, and nothing is tried unless asked to search anyway.
    EXPECT_EQ (locateEngine ({}, false, e.folder(), false).message, runtime_connection_messages::missing);
    EXPECT_TRUE (locateEngine ({}, true, e.folder(), false).isSuccessful());
    EXPECT_EQ (locateEngine ({}, true, {}, false).message, msg::notFound);
    // A first argument that answers true at once ends the search before the good hint is accepted.
    EXPECT_EQ (locateEngine ([] { return true; }, true, e.folder(), false).message, msg::notFound);

    // A connection file naming a launcher that is not there is still enough to let a search run.
    p.saveLauncher (juce::File ("/nowhere/launcher/launcher.exe"));
    {
        // A relative override is refused outright; the search does not fall back to the hint,
        // which would verify.
        ScopedEnvironment relative ("MW_LAUNCHER_PATH", "OrvexEngine/launcher/launcher.exe");
        EXPECT_EQ (locateEngine ({}, false, e.folder(), false).message, msg::notFound);
    }
    {
        ScopedEnvironment absolute ("MW_LAUNCHER_PATH", launcherOf (e.folder()).getFullPathName().toRawUTF8());
        EXPECT_TRUE (locateEngine ({}, false, {}, false).isSuccessful());
    }
}

TEST (EngineLocator, SavedInstallationNeedingRecoveryStopsTheSearch)
{
    qvtest::PrivateLocks locks;
    SearchPlaces p;
    qvtest::StandinInstallation saved ("Saved"), other ("Other");
    p.saveLauncher (launcherOf (saved.folder()));
    const auto cache = addGeneratedCache (saved);

    // Recovery needs the startup lock, so holding it here keeps the saved installation from
    // deleting its cache.
    marrowick::platform::NamedLock held (orvex::startupLockName);
    ASSERT_TRUE (held.tryEnter());
    // The hint names a folder that does not exist, so the search moves on to the saved
    // installation and must stop there.
    const auto v = locateEngine ({}, false, other.folder().getParentDirectory().getChildFile ("none"), true);
    EXPECT_EQ (v.message, runtime_integrity_messages::needRecovery);
    EXPECT_TRUE (cache.existsAsFile());
    // A hint that verifies comes before the saved installation.
    EXPECT_TRUE (locateEngine ({}, false, other.folder(), true).isSuccessful());
    held.exit();
    // Once the lock is free the saved installation recovers its caches.
    EXPECT_TRUE (locateEngine ({}, false, {}, true).isSuccessful());
    EXPECT_FALSE (cache.exists());
}

TEST (EngineLocator, OnlyTheSavedInstallationMayDeleteItsCaches)
{
    qvtest::PrivateLocks locks;
    SearchPlaces p;
    qvtest::StandinInstallation hint ("Hint"), saved ("Saved");
    p.saveLauncher (launcherOf (saved.folder()));
    const auto cache = addGeneratedCache (hint);

    // The hint needs recovery but is not the saved installation: kept as it is, and the search goes on.
    const auto v = locateEngine ({}, false, hint.folder(), true);
    EXPECT_TRUE (v.isSuccessful()) << v.message;
    EXPECT_EQ (v.engineFolder, saved.folder());
    EXPECT_TRUE (cache.existsAsFile());

    // The override never deletes, even when it names the saved installation.
    p.saveLauncher (launcherOf (hint.folder()));
    // The message is requireRecovery, not the needRecovery of a saved installation whose lock is
    // taken.
    ScopedEnvironment overridden ("MW_LAUNCHER_PATH", launcherOf (hint.folder()).getFullPathName().toRawUTF8());
    EXPECT_EQ (locateEngine ({}, false, {}, true).message, runtime_integrity_messages::requireRecovery);
    EXPECT_TRUE (cache.existsAsFile());
}
