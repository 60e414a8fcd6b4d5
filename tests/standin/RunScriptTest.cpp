// scripts/standin-engine.sh: what the run command uses when no engine is configured.
#include "StandinFixture.h"

#include <gtest/gtest.h>

namespace
{
struct Script
{
    // Declared first because env and installation are built from it.
    qvtest::TempDir home;
    // The script sees only these folders as home, data and configuration, so a test neither finds
    // nor changes what the real user has installed.
    std::map<std::string, std::string> env { { "HOME", home.path().toStdString() },
                                             { "XDG_DATA_HOME", (home / "data").getFullPathName().toStdString() },
                                             { "XDG_CONFIG_HOME", (home / "config").getFullPathName().toStdString() } };
    juce::File installation = home / "data/Quorvane/standin-engine/OrvexEngine";

    std::string run()
    {
        const auto out = home / "out.txt";
        qvtest::ChildProcess script ({ { "/bin/bash", std::string (QV_SOURCE_DIR) + "/scripts/standin-engine.sh", QV_BINARY_DIR },
                                       env, { "MW_LAUNCHER_PATH", "LOCALAPPDATA", "MW_REGISTRY_FILE" },
                                       out.getFullPathName().toStdString(), {}, true });
        EXPECT_EQ (script.waitFor (std::chrono::milliseconds (20000)), 0);
        return out.loadFileAsString().trim().toStdString();
    }
};

TEST (StandinRunScript, PreparesTheStandinOnceAndAgainWhenTheProgramsChanged)
{
    Script s;
    const auto launcher = s.installation.getChildFile ("launcher/launcher.exe").getFullPathName().toStdString();
    EXPECT_EQ (s.run(), launcher);
    const auto values = juce::File (juce::String (QV_BINARY_DIR) + "/standin/installation-values.json").loadFileAsString();
    // The installation keeps a copy of the build's values. The steps below show that a differing
    // copy makes the script write it again.
    EXPECT_EQ (s.installation.getChildFile ("standin-installation.json").loadFileAsString(), values);
    EXPECT_TRUE ((s.home / "data/Quorvane/standin-engine/SharedLibrary").isDirectory());

    const auto marker = s.installation.getChildFile ("launcher/launcher.cfg");
    // A rewrite would lose this extra line, so its presence tells whether the installation was
    // left alone.
    marker.appendText ("# touched\n");
    EXPECT_EQ (s.run(), launcher);
    EXPECT_TRUE (marker.loadFileAsString().contains ("# touched")) << "an up-to-date stand-in is left as it is";

    // Stands in for changed programs: the copy no longer equals the build's values.
    s.installation.getChildFile ("standin-installation.json").replaceWithText ("{}");
    EXPECT_EQ (s.run(), launcher);
    EXPECT_FALSE (marker.loadFileAsString().contains ("# touched")) << "a stale stand-in is written again";
}

TEST (StandinRunScript, LeavesAConfiguredEngineAlone)
{
    Script v;
    v.env["MW_LAUNCHER_PATH"] = "/opt/orvex/launcher/launcher.exe";
    EXPECT_EQ (v.run(), "");
    EXPECT_FALSE (v.installation.exists());

    Script s;
    // An empty file at the default place is enough to count as an installed engine, with no
    // variable set.
    const auto defaultInstall = s.home / "data/Programs/Drovelin/OrvexEngine/launcher/launcher.exe";
    defaultInstall.create();
    EXPECT_EQ (s.run(), "");
    EXPECT_FALSE (s.installation.exists());

    // The third way to configure an engine: a LauncherPath in the registry file under the
    // configuration folder.
    Script r;
    (r.home / "config/marrowick").createDirectory();
    (r.home / "config/marrowick/registry.json")
        .replaceWithText (R"({"HKEY_CURRENT_USER\\Software\\Marrowick\\Engine\\": {"LauncherPath": "/opt/orvex/launcher/launcher.exe", "LauncherProtocolVersion": 1}})");
    EXPECT_EQ (r.run(), "");
}
} // namespace
