// The run host end to end: the real application on the shell's display with one run request
// placed, its state folder and LAB root in the test's folder; the exit code and the files the run
// wrote are read when it has ended.
#include "RunHostFixture.h"

using namespace std::chrono_literals;

namespace
{
using RunHostFixture = apptest::RunHostFixture;

const apptest::HostSetup withoutLabRoot { {}, false, false, {} };
} // namespace

TEST_F (RunHostFixture, ALabRunRequestWithoutALabRootEndsWithTheFailureRecordAndExitCodeOne)
{
    const auto output = temp / "out/lab";
    const auto run = arm ("lab", output, 120s, withoutLabRoot);
    ASSERT_TRUE (run.exitCode.has_value()) << "the run did not end; " << run.lastStatus();
    EXPECT_EQ (*run.exitCode, 1) << run.stderrText;
    EXPECT_TRUE (run.stderrText.contains ("run host: request placed")) << run.stderrText;
    EXPECT_FALSE (run.stderrText.contains ("did not open")) << "the runs play on the virtual device";
    EXPECT_EQ (output.getChildFile ("lab-proof.json").loadFileAsString(),
               "{\"passed\":false,\"error\":\"Set MW_LAB_ROOT and MW_CLIENT_STATE_DIR to isolated folders.\"}");
    // The run made its folders and wrote its record only; the program kept its state in the test's folders.
    const auto written = qvtest::snapshotFolder (output);
    ASSERT_EQ (written.size(), 2u);
    EXPECT_EQ (written.begin()->first, "inputs");
    EXPECT_EQ (written.rbegin()->first, "lab-proof.json");
    EXPECT_TRUE ((temp / "state").isDirectory());
}

TEST_F (RunHostFixture, ARunArmedTwiceIntoOneFolderLeavesTheSameFiles)
{
    const auto output = temp / "out/twice";
    const auto first = arm ("lab", output, 120s, withoutLabRoot);
    ASSERT_TRUE (first.exitCode.has_value()) << first.lastStatus();
    const auto before = qvtest::snapshotFolder (output);
    const auto second = arm ("lab", output, 120s, withoutLabRoot);
    ASSERT_TRUE (second.exitCode.has_value()) << second.lastStatus();
    EXPECT_EQ (*first.exitCode, *second.exitCode);
    // The same names with the same SHA-256: byte for byte the same files, none appended to.
    EXPECT_EQ (qvtest::snapshotFolder (output), before);
}

TEST_F (RunHostFixture, AnEngineRunRequestWithoutALauncherEndsWithItsReportNotPassed)
{
    const auto output = temp / "out/engine";
    const auto run = arm ("engine", output);
    ASSERT_TRUE (run.exitCode.has_value()) << "the run did not end; " << run.lastStatus();
    EXPECT_EQ (*run.exitCode, 1) << run.stderrText;
    const auto report = juce::JSON::parse (output.getChildFile ("lab-engine-proof.json"));
    EXPECT_EQ (apptest::keysOf (report).joinIntoString (","), "passed,message,failures,engineStatus,engineError,elapsedSec");
    EXPECT_EQ (report["passed"], juce::var (false));
    EXPECT_EQ (report["message"].toString(), "Set MW_LAB_ROOT, MW_CLIENT_STATE_DIR and MW_LAUNCHER_PATH to isolated test paths.");
    EXPECT_GE ((double) report["elapsedSec"], 0.0);
}
