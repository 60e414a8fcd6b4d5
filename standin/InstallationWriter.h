#pragma once

#include "core/Outcome.h"

#include <juce_core/juce_core.h>

#include <string>

namespace marrowick::standin
{
// The native programs that go into a stand-in installation.
struct InstallationPrograms
{
    juce::File launcher; // becomes launcher/launcher.exe
    juce::File engine;   // becomes runtime/python.exe
    juce::File qc;       // becomes qc/python.exe
};

struct InstallationOptions
{
    juce::File folder;      // the installation folder E
    juce::File libraryRoot; // the engine's shared Library, outside E; created when missing
    juce::File hfHome;      // only written into the configuration
    std::string device = "cpu";
    std::string faults;     // default fault switches, written into launcher/launcher.cfg
    bool replace = false;   // allow replacing an earlier stand-in installation in the same folder
};

// What a client built for this package must expect of it.
struct InstallationValues
{
    std::string manifestSha256;
    int manifestEntries = 0;
    int runtimeFileCount = 0;
    std::string runtimeListDigest;
    std::string codeHash;

    std::string toJson() const;
};

// The marker at the root of every generated installation (the root is not checked by clients).
inline constexpr const char* installationMarkerName = "standin-installation.json";

// Writes a complete installation and gives its values, or the sentence of what failed; a folder that
// exists and is not empty is refused unless it is an earlier stand-in installation and `replace` is set.
Outcome<InstallationValues> writeInstallation (const InstallationOptions& options, const InstallationPrograms& programs);
} // namespace marrowick::standin
