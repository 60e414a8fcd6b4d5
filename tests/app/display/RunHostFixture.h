#pragma once

// The run host end to end: the real application on the test's display with one run request
// placed, its state folder and LAB root in the test's folder; the exit code and the files the run
// wrote are read when it has ended.
#include "support/ChildProcess.h"
#include "support/DisplayServer.h"
#include "support/FolderSnapshot.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>

namespace apptest
{
struct HostRun
{
    std::optional<int> exitCode;
    juce::String stderrText;
    double seconds = 0.0;  // wall time from the start to the end (or the timeout)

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

// How one arming differs from the plain one: the host's environment (the stand-in engine's, for
// the engine run), a LAB root left unset, an engine request started that long ago.
struct HostSetup
{
    std::map<std::string, std::string> environment;
    bool withLauncher = false;   // keep MW_LAUNCHER_PATH (set in `environment`)
    bool withLabRoot = true;
    std::optional<double> alreadyElapsedMs;
};

class RunHostFixture : public ::testing::Test
{
protected:
    juce::File stateFolder() const { return temp / "state"; }

    // Arms `request` into `output`, lets the program run and returns how it ended.
    HostRun arm (const std::string& request, const juce::File& output, std::chrono::seconds timeout = std::chrono::seconds (120),
                 const HostSetup& setup = {})
    {
        const auto home = temp / "home";
        home.createDirectory();
        const auto errors = temp / ("host-" + juce::String (++runs) + ".stderr");
        std::vector<std::string> arguments { QV_BINARY_DIR "/tests/RunHost", request, output.getFullPathName().toStdString(),
                                             setup.withLabRoot ? (temp / "lab-root").getFullPathName().toStdString() : std::string(),
                                             stateFolder().getFullPathName().toStdString() };
        if (setup.alreadyElapsedMs)
            arguments.push_back (juce::String (*setup.alreadyElapsedMs, 0).toStdString());
        std::map<std::string, std::string> environment { { "DISPLAY", display.display() },
                                                         { "HOME", home.getFullPathName().toStdString() },
                                                         { "XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toStdString() },
                                                         { "XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName().toStdString() },
                                                         { "XDG_RUNTIME_DIR", (temp / "xdg-runtime").getFullPathName().toStdString() },
                                                         { "LOCALAPPDATA", (temp / "local").getFullPathName().toStdString() },
                                                         { "MW_REGISTRY_FILE", (temp / "registry.json").getFullPathName().toStdString() },
                                                         { "TMPDIR", temp.path().toStdString() } };
        for (const auto& [name, value] : setup.environment)
            environment[name] = value;
        juce::File (environment["XDG_RUNTIME_DIR"]).createDirectory();
        std::vector<std::string> unset;
        if (! setup.withLauncher)
            unset.push_back ("MW_LAUNCHER_PATH");
        qvtest::ChildProcess host ({ arguments, environment, unset, "/dev/null", errors.getFullPathName().toStdString() });
        HostRun run;
        const auto started = std::chrono::steady_clock::now();
        run.exitCode = host.waitFor (timeout);
        run.seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
        if (! run.exitCode)
            host.stop();
        run.stderrText = errors.loadFileAsString();
        return run;
    }

    qvtest::DisplayServer display;
    qvtest::TempDir temp;
    int runs = 0;
};

inline juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

// The property names of a JSON object in their order.
inline juce::StringArray keysOf (const juce::var& object)
{
    juce::StringArray keys;
    if (auto* o = object.getDynamicObject())
        for (const auto& property : o->getProperties())
            keys.add (property.name.toString());
    return keys;
}
} // namespace apptest
