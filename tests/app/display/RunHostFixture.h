#pragma once

// The run host end to end: the real application on the shell's display with one run request
// placed, its state folder and LAB root in the test's folder; the exit code and the files the run
// wrote are read when it has ended.

#include "support/ChildProcess.h"
#include "support/DisplayServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>

namespace apptest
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

// What the host's program sees besides its own folders: by default no engine launcher.
struct HostEnvironment
{
    std::map<std::string, std::string> set;
    std::vector<std::string> unset { "MW_LAUNCHER_PATH" };
};

class RunHostFixture : public ::testing::Test
{
protected:
    juce::File stateFolder() const { return temp / "state"; }

    // Arms `request` into `output`, lets the program run and returns how it ended.
    HostRun arm (const std::string& request, const juce::File& output,
                 std::chrono::seconds timeout = std::chrono::seconds (120), const HostEnvironment& environment = {})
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
        for (const auto& [name, value] : environment.set)
            env[name] = value;
        juce::File (env["XDG_RUNTIME_DIR"]).createDirectory();
        qvtest::ChildProcess host ({ { QV_BINARY_DIR "/tests/RunHost", request, output.getFullPathName().toStdString(),
                                       (temp / "lab-root").getFullPathName().toStdString(),
                                       stateFolder().getFullPathName().toStdString() },
                                     env,
                                     environment.unset,
                                     "/dev/null",
                                     errors.getFullPathName().toStdString() });
        HostRun run;
        run.exitCode = host.waitFor (timeout);
        if (! run.exitCode)
            host.stop();
        run.stderrText = errors.loadFileAsString();
        return run;
    }

    qvtest::DisplayServer display;
    qvtest::TempDir temp;
    int runs = 0;
};
} // namespace apptest
