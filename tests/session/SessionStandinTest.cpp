// The session end to end: the real engine setup finds, verifies and starts the stand-in engine
// through its launcher, and the session generates, fetches and keeps sounds on it.
#include "SessionTestRig.h"

#include "engine/SessionEngineSetupServices.h"
#include "engine/SoundCache.h"
#include "standin/StandinFixture.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

using namespace sessiontest;
using marrowick::SessionView;

namespace
{
struct StandinSession
{
    qvtest::StandinInstallation engine;
    qvtest::ScopedEnvironment localAppData { "LOCALAPPDATA", engine.localAppData.getFullPathName().toRawUTF8() };
    qvtest::ScopedEnvironment runtime { "XDG_RUNTIME_DIR", (engine.temp / "xdg-runtime").getFullPathName().toRawUTF8() };
    qvtest::ScopedEnvironment tmp { "TMPDIR", [this] {
                                        (engine.temp / "tmp").createDirectory();
                                        return (engine.temp / "tmp").getFullPathName();
                                    }().toRawUTF8() };
    // An engine left behind by a failed test ends by itself.
    qvtest::ScopedEnvironment faults { "ORVEX_STANDIN_FAULTS", "idleSec=30" };
    // The isolated state folder and the launcher override, as a developer would run the program.
    qvtest::ScopedEnvironment stateDir { "MW_CLIENT_STATE_DIR", (engine.temp / "client-state").getFullPathName().toRawUTF8() };
    qvtest::ScopedEnvironment launcher { "MW_LAUNCHER_PATH",
                                         engine.folder.getChildFile ("launcher/launcher.exe").getFullPathName().toRawUTF8() };
    Rig rig;

    StandinSession()
    {
        const auto fromProcess = marrowick::SessionEnvironment::fromProcess (marrowick::makeSessionEngineSetup(), nullptr);
        rig.setupOverride = fromProcess.setup;
        rig.stateFolderOverride = fromProcess.stateFolderOverride;
        rig.launcherPathOverride = fromProcess.launcherPathOverride;
        rig.realClock = true;
        rig.useSavedSessionFile();
    }

    ~StandinSession()
    {
        rig.session.reset();
        engine.rememberEngine();
    }

    juce::File stateFolder() const { return juce::File (rig.stateFolderOverride); }
};

bool connectedAndReady (const SessionView& v)
{
    return v.connected && v.ready && ! v.connecting;
}
} // namespace

TEST (SessionStandin, ConnectGenerateAndKeep)
{
    StandinSession s;
    s.rig.start();
    ASSERT_TRUE (s.rig.waitForView (connectedAndReady, 60000)) << s.rig.views.back().userMessage;
    s.engine.rememberEngine();
    EXPECT_EQ (s.rig.views.back().statusLine, "Engine ready");
    EXPECT_TRUE (s.rig.views.back().failureCode.isEmpty());

    for (int variants : { 1, 4 })
    {
        const juce::String prompt = "dark kick " + juce::String (variants);
        s.rig.session->generate (prompt, 1.0, variants, {});
        ASSERT_TRUE (s.rig.waitForView ([&] (const SessionView& v) {
            return v.jobState == "succeeded" && ! v.jobActive && (int) v.braxelResults.size() == variants;
        }, 60000)) << s.rig.views.back().statusLine << " / " << s.rig.views.back().userMessage;
        for (const auto& item : s.rig.views.back().braxelResults)
        {
            juce::String message;
            EXPECT_TRUE (marrowick::verifyCachedAudio (marrowick::soundCacheFile (s.stateFolder(), item.artifactId), item.artifactId, message))
                << message;
            EXPECT_NEAR (item.duration, 1.0, 1e-3);
            EXPECT_EQ (item.channels, 2);
        }
    }

    const auto kept = s.rig.views.back().braxelResults[2].artifactId;
    s.rig.session->keepResult (kept);
    ASSERT_TRUE (s.rig.waitForView ([&] (const SessionView& v) {
        return std::any_of (v.libraryItems.begin(), v.libraryItems.end(), [&] (const auto& i) { return i.artifactId == kept; });
    }, 20000));

}

TEST (SessionStandin, AnEngineThatDiesIsLostAndAReconnectStartsAnother)
{
    StandinSession s;
    s.rig.start();
    ASSERT_TRUE (s.rig.waitForView (connectedAndReady, 60000)) << s.rig.views.back().userMessage;
    s.engine.rememberEngine();
    const auto firstInstance = s.engine.record()["instanceId"].toString();

    s.engine.stopEngines();
    ASSERT_TRUE (s.rig.waitForView ([] (const SessionView& v) { return ! v.connected && v.failureCode.startsWith ("HEALTH_HTTP_"); }, 20000))
        << s.rig.views.back().failureCode;
    EXPECT_EQ (s.rig.views.back().userMessage, "Engine stopped or instance changed. Connect to recover without resubmitting.");

    s.rig.session->connect();
    ASSERT_TRUE (s.rig.waitForView (connectedAndReady, 60000)) << s.rig.views.back().userMessage;
    s.engine.rememberEngine();
    EXPECT_NE (s.engine.record()["instanceId"].toString(), firstInstance);
}
