// The run host end to end: the real application on the shell's display with one run request
// placed, its state folder and LAB root in the test's folder; the exit code and the files the run
// wrote are read when it has ended.
#include "RunHostFixture.h"

#include "support/FolderSnapshot.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using apptest::RunHostFixture;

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
