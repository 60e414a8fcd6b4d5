// The run host end to end: the real application on the shell's display with one run request
// placed, its state folder and LAB root in the test's folder; the exit code and the files the run
// wrote are read when it has ended.
#include "standin/StandinFixture.h"
#include "support/ChildProcess.h"
#include "support/DisplayServer.h"
#include "support/FolderSnapshot.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{
struct HostRun
{
    std::optional<int> exitCode;
    juce::String stderrText;

    // The last run status the host printed, or what it printed last.
    juce::String lastStatus() const
    {
        auto lines = juce::StringArray::fromLines (stderrText.trimEnd());
        for (int i = lines.size(); --i >= 0;)
            if (lines[i].startsWith ("run status: "))
                return lines[i];
        return lines.isEmpty() ? juce::String ("(nothing on standard error)") : lines[lines.size() - 1];
    }
};

class RunHostFixture : public ::testing::Test
{
protected:
    // Arms `request` into `output`, lets the program run and returns how it ended.
    // `engine`: the stand-in engine the program starts through its launcher; without it the
    // program has no engine to find.
    HostRun arm (const std::string& request, const juce::File& output, qvtest::LaunchableInstallation* engine = nullptr,
                 std::chrono::seconds timeout = 120s)
    {
        const auto home = temp / "home";
        home.createDirectory();
        const auto errors = temp / ("host-" + juce::String (++runs) + ".stderr");
        std::map<std::string, std::string> env { { "DISPLAY", display.display() },
                                                 { "HOME", home.getFullPathName().toStdString() },
                                                 { "XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toStdString() },
                                                 { "XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName().toStdString() },
                                                 { "XDG_RUNTIME_DIR", (temp / "xdg-runtime").getFullPathName().toStdString() },
                                                 { "LOCALAPPDATA", (temp / "local").getFullPathName().toStdString() },
                                                 { "MW_REGISTRY_FILE", (temp / "registry.json").getFullPathName().toStdString() },
                                                 { "TMPDIR", temp.path().toStdString() } };
        std::vector<std::string> unset { "MW_LAUNCHER_PATH" };
        if (engine != nullptr)
        {
            env["LOCALAPPDATA"] = engine->localAppData.getFullPathName().toStdString();
            env["XDG_RUNTIME_DIR"] = (engine->temp / "xdg-runtime").getFullPathName().toStdString();
            env["ORVEX_STANDIN_FAULTS"] = "idleSec=30";
            env["MW_LAUNCHER_PATH"] = engine->folder.getChildFile ("launcher/launcher.exe").getFullPathName().toStdString();
            unset.clear();
        }
        (temp / "xdg-runtime").createDirectory();
        qvtest::ChildProcess host ({ { QV_BINARY_DIR "/tests/RunHost", request, output.getFullPathName().toStdString(),
                                       (temp / "lab-root").getFullPathName().toStdString(),
                                       (temp / "state").getFullPathName().toStdString() },
                                     env,
                                     unset,
                                     "/dev/null",
                                     errors.getFullPathName().toStdString() });
        HostRun run;
        run.exitCode = host.waitFor (timeout);
        if (! run.exitCode)
            host.stop();
        run.stderrText = errors.loadFileAsString();
        if (engine != nullptr)
            engine->rememberEngine();
        return run;
    }

    qvtest::DisplayServer display;
    qvtest::TempDir temp;
    int runs = 0;
};
} // namespace

TEST_F (RunHostFixture, ALabRunRequestEndsWithTheNotBuiltRecordAndExitCodeOne)
{
    const auto output = temp / "out/lab";
    const auto run = arm ("lab", output);
    ASSERT_TRUE (run.exitCode.has_value()) << "the run did not end; " << run.lastStatus();
    EXPECT_EQ (*run.exitCode, 1) << run.stderrText;
    EXPECT_TRUE (run.stderrText.contains ("run host: request placed")) << run.stderrText;
    EXPECT_FALSE (run.stderrText.contains ("did not open")) << "the runs play on the virtual device";
    EXPECT_EQ (output.getChildFile ("lab-proof.json").loadFileAsString(),
               "{\"passed\":false,\"error\":\"LAB render run is not built in this program.\"}");
    // The run wrote its record only; the program kept its state in the test's folders.
    const auto written = qvtest::snapshotFolder (output);
    ASSERT_EQ (written.size(), 1u);
    EXPECT_EQ (written.begin()->first, "lab-proof.json");
    EXPECT_TRUE ((temp / "state").isDirectory());
}

TEST_F (RunHostFixture, ARunArmedTwiceIntoOneFolderLeavesTheSameFiles)
{
    const auto output = temp / "out/twice";
    const auto first = arm ("lab", output);
    ASSERT_TRUE (first.exitCode.has_value()) << first.lastStatus();
    const auto before = qvtest::snapshotFolder (output);
    const auto second = arm ("lab", output);
    ASSERT_TRUE (second.exitCode.has_value()) << second.lastStatus();
    EXPECT_EQ (*first.exitCode, *second.exitCode);
    // The same names with the same SHA-256: byte for byte the same files, none appended to.
    EXPECT_EQ (qvtest::snapshotFolder (output), before);
}

TEST_F (RunHostFixture, AnEngineRunRequestEndsWithItsReportNotPassed)
{
    const auto output = temp / "out/engine";
    const auto run = arm ("engine", output);
    ASSERT_TRUE (run.exitCode.has_value()) << "the run did not end; " << run.lastStatus();
    EXPECT_EQ (*run.exitCode, 1) << run.stderrText;
    const auto report = juce::JSON::parse (output.getChildFile ("lab-engine-proof.json"));
    EXPECT_EQ (report["passed"], juce::var (false));
    EXPECT_EQ (report["message"].toString(), "LAB engine run is not built in this program.");
    EXPECT_GE ((double) report["elapsedSec"], 0.0);
}

TEST_F (RunHostFixture, APreviewRunRequestOnAReadyEngineEndsOnceWithExitCodeOne)
{
    qvtest::LaunchableInstallation engine;
    const auto output = temp / "out/preview";
    const auto run = arm ("preview", output, &engine, 180s);
    ASSERT_TRUE (run.exitCode.has_value()) << "the run did not end; " << run.lastStatus();
    EXPECT_EQ (*run.exitCode, 1) << run.stderrText;
    // The run started once, after its ready ticks: the request was cleared as it started.
    const auto notBuilt = juce::String ("Preview run is not built in this program.");
    EXPECT_EQ (run.stderrText.indexOf (notBuilt), run.stderrText.lastIndexOf (notBuilt)) << run.stderrText;
    EXPECT_TRUE (run.stderrText.contains (notBuilt)) << run.stderrText;
    EXPECT_TRUE (engine.discovery.existsAsFile()) << "the program started the stand-in engine through its launcher";
}
