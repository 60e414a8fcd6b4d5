#pragma once

#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <juce_core/juce_core.h>


namespace qvtest
{
// Gives this test (and the launchers and engines it starts, which inherit the setting) a lock
// folder of its own, so the engine start-up lock is not shared with tests running beside it.
class PrivateLocks
{
public:
    PrivateLocks();

private:
    TempDir folder;
    ScopedEnvironment runtimeDir;
};

// Makes runtimeConnectionFile() look in another folder for the length of a test.
class ExecutableFolder
{
public:
    explicit ExecutableFolder (const juce::File& folder);
    ~ExecutableFolder();
};

// A fresh stand-in ORVEX installation made by the project's generator, with its shared Library
// beside it, removed at the end of the test.
class StandinInstallation
{
public:
    explicit StandinInstallation (const juce::String& folderName = "OrvexEngine");

    const juce::File& folder() const { return installation; }
    const juce::File& sharedLibrary() const { return library; }
    juce::File operator/ (const juce::String& relative) const { return installation.getChildFile (relative); }
    const TempDir& tempDir() const { return temp; }

private:
    TempDir temp;
    juce::File installation;
    juce::File library;
};

// A state folder, a Library folder and a launcher file, made in a temporary folder, and the place of
// a runtime connection file beside an executable there (its folder made, the file not written).
struct ConnectionWorkspace
{
    TempDir temp;
    juce::File state = temp / "state";
    juce::File library = temp / "library";
    juce::File launcher = temp / "E/launcher/launcher.exe";
    juce::File file = temp / "exe/marrowick-runtime.json";

    ConnectionWorkspace();
};

// The members of a runtime connection file naming the launcher, state and Library folders.
juce::DynamicObject::Ptr runtimeConnectionObject (const juce::File& launcher, const juce::File& state,
                                                  const juce::File& library);

// Parses a TOML file with Python's tomllib; the parsed table, or void when it is not valid TOML.
juce::var parseWithTomllib (const juce::File& file);

// Writes a runtime connection file naming the launcher, state and Library folders.
void writeRuntimeConnection (const juce::File& file, const juce::File& launcher, const juce::File& state,
                             const juce::File& library);
} // namespace qvtest
