#pragma once

// The stand-in engine installed in a temporary folder and a real session connected to it, for
// the benchmarks that measure generations end to end.

#include "session/SessionEngineSetupServices.h"
#include "session/SessionTestRig.h"
#include "standin/StandinFixture.h"
#include "support/ScopedEnvironment.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace benchsupport
{
struct StandinSession
{
    StandinSession()
    {
        (engine.temp / "xdg-runtime").createDirectory();
        const auto env = marrowick::SessionEnvironment::fromProcess (marrowick::makeSessionEngineSetup(), nullptr);
        rig.setupOverride = env.setup;
        rig.stateFolderOverride = env.stateFolderOverride;
        rig.launcherPathOverride = env.launcherPathOverride;
        rig.realClock = true;
        rig.wakeOnDelivery = true;
        rig.useSavedSessionFile();
        rig.start();
    }

    // The session saw the engine ready; the engine is remembered for a plain client. Otherwise the
    // benchmark is skipped with the reason.
    bool ready (benchmark::State& state)
    {
        if (! rig.waitForView ([] (const marrowick::SessionView& v) { return v.connected && v.ready && ! v.connecting; }, 60000))
        {
            state.SkipWithError ("the stand-in engine did not become ready");
            return false;
        }
        engine.rememberEngine();
        return true;
    }

    qvtest::LaunchableInstallation engine;
    qvtest::ScopedEnvironment localAppData { "LOCALAPPDATA", engine.localAppData.getFullPathName().toRawUTF8() };
    qvtest::ScopedEnvironment runtime { "XDG_RUNTIME_DIR", (engine.temp / "xdg-runtime").getFullPathName().toRawUTF8() };
    // Only the synthesis itself: no artificial time per variant.
    qvtest::ScopedEnvironment faults { "ORVEX_STANDIN_FAULTS", "idleSec=60,variantMs=0" };
    juce::File stateFolder = engine.temp / "client-state";
    qvtest::ScopedEnvironment stateDir { "MW_CLIENT_STATE_DIR", stateFolder.getFullPathName().toRawUTF8() };
    qvtest::ScopedEnvironment launcher { "MW_LAUNCHER_PATH",
                                         engine.folder.getChildFile ("launcher/launcher.exe").getFullPathName().toRawUTF8() };
    sessiontest::Rig rig;
};
} // namespace benchsupport
