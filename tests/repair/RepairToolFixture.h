#pragma once

#include "engine/EngineTestSupport.h"
#include "engine/EngineInstallation.h"
#include "support/FileFaultTest.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace repairtest
{
// What one run of the tool left: its exit code and both console streams as written.
struct ToolOutput
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the built QuorvaneSetupRepair program with these arguments (without the program name).
ToolOutput runTool (const std::vector<std::string>& arguments);

// The failure line of a refusal as the tool prints it.
inline std::string errorLine (const char* text) { return std::string (text) + "\n"; }

std::string readBytes (const juce::File& file);

// A sound arrangement for the tool: a generated engine installation with its shared Library, an
// application folder holding a runtime connection file that names the installation's launcher,
// a state folder with its Library inside, and an empty local storage folder.
class RepairToolTest : public qvtest::FileFaultTest
{
protected:
    qvtest::PrivateLocks locks;
    qvtest::StandinInstallation installation;
    qvtest::TempDir temp;
    juce::File application = temp / "app";
    juce::File runtimeFile = application.getChildFile ("marrowick-runtime.json");
    juce::File launcher = installation / marrowick::orvex::launcherPath;
    juce::File config = installation / marrowick::orvex::configPath;
    juce::File state = temp / "workspace";
    juce::File library = state.getChildFile ("Library");
    juce::File storage = temp / "local";
    juce::File result = temp / "result.txt";
    juce::File report = temp / "report.json";

    void SetUp() override;
    void TearDown() override;

    // The members of a sound connection file, identities included; tests change them before writing.
    juce::DynamicObject::Ptr connection() const;
    void writeConnection (const juce::DynamicObject::Ptr& object) const;
    void writeConnection() const { writeConnection (connection()); }

    std::string path (const juce::File& file) const { return file.getFullPathName().toStdString(); }
    std::vector<std::string> arguments (const std::string& mode, const std::string& fourth, const std::string& fifth) const;

    ToolOutput check (const std::string& resultArgument, const std::string& reportArgument) const
    {
        return runTool (arguments ("check", resultArgument, reportArgument));
    }
    ToolOutput check() const { return check (path (result), path (report)); }
};
} // namespace repairtest
