/*
 * Compares the installation values built into the engine with the JSON record of the generated
 * installation, then runs the value-writing tool as a child process and reads the C++ text it
 * writes. The tool runs go through runTool, whose exit code tells acceptance, zero, from refusal.
 */
#include "engine/EngineBuildValues.h"

#include "EngineTestSupport.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
const std::string tool = QV_BINARY_DIR "/engine/engine-build-values";

int runTool (std::vector<std::string> extra, const juce::File& installation, const juce::File& out)
{
    std::vector<std::string> args { tool, "--installation", installation.getFullPathName().toStdString(), "--out",
                                    out.getFullPathName().toStdString() };
    args.insert (args.end(), extra.begin(), extra.end());
    // Starting at -1 means a run that never stores an exit code cannot pass for the expected 0.
    int exitCode = -1;
    qvtest::runAndCapture (args, &exitCode);
    return exitCode;
}
} // namespace

TEST (EngineBuildValues, DefaultsAreThoseOfTheGeneratedInstallation)
{
    const auto stated = juce::JSON::parse (juce::File (QV_BINARY_DIR "/standin/installation-values.json"));
    const auto& values = engineBuildValues();
    EXPECT_EQ (values.manifestSha256, stated["manifestSha256"].toString());
    EXPECT_EQ (values.manifestEntries, (int) stated["manifestEntries"]);
    EXPECT_EQ (values.runtimeFileCount, (int) stated["runtimeFileCount"]);
    EXPECT_EQ (values.runtimeListDigest, stated["runtimeListDigest"].toString());
    EXPECT_EQ (values.engineCodeDigest, stated["codeHash"].toString());
}

TEST (EngineBuildValues, ToolTakesAPackagersValuesAndRefusesBadOnes)
{
    qvtest::StandinInstallation e;
    const auto out = e.tempDir() / "values.cpp";
    const std::string digest (64, 'a');
    ASSERT_EQ (runTool ({ "--manifest-entries", "17", "--engine-code-digest", digest }, e.folder(), out), 0);
    const auto text = out.loadFileAsString();
    // The separators belong to the search, so a 17 inside a longer number such as 170 does not
    // count.
    EXPECT_TRUE (text.contains (", 17, ")) << text;
    // The closing brace after the quote shows that the digest is the last value written.
    EXPECT_TRUE (text.contains ("\"" + juce::String (digest) + "\" }")) << text;

    EXPECT_NE (runTool ({ "--runtime-list-digest", "ABC" }, e.folder(), out), 0);
    EXPECT_NE (runTool ({ "--manifest-entries", "-1" }, e.folder(), out), 0);
    // An installation holding generated caches is no package to take values from.
    (e / "runtime/lib/__pycache__").createDirectory();
    (e / "runtime/lib/__pycache__/standin_probe.cpython-310.pyc").replaceWithText ("x", false, false, nullptr);
    EXPECT_NE (runTool ({}, e.folder(), out), 0);
}
