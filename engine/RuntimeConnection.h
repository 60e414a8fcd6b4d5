#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// The checked content of the runtime connection file "marrowick-runtime.json".
struct SavedConnection
{
    bool fileExists = false;
    bool usable = false;
    bool valid = false;
    bool stateFolderAvailable = false;
    bool stateFolderWritable = false;
    bool libraryAvailable = false;
    bool libraryWritable = false;
    bool launcherAvailable = false;
    bool existingLibrary = false;
    juce::File launcherPath;
    juce::File stateDirectory;
    juce::File libraryRoot;
    juce::File sharedLibraryRoot;
    juce::String stateIdentity;
    juce::String libraryIdentity;
    juce::String sharedLibraryIdentity;
    juce::String message;
};

// A repair choice as the recovery flows build it.
struct RepairCandidate
{
    juce::File stateDirectory;
    juce::File libraryRoot;
    juce::File runtimeFile;
    juce::File launcherPath;
    juce::String label;
    juce::String detail;
    bool createsNewWorkspace = false;
};

struct RepairRequest : RepairCandidate
{
    juce::String expectedFingerprint;
    juce::File engineFolder;
    bool discardUnsavedChanges = false;
};

namespace runtime_connection_messages
{
inline constexpr const char* missing = "The app's saved engine and Library connection is missing. Repair the app configuration; no other Library was opened.";
inline constexpr const char* invalid = "The saved app connection is invalid. No other Library was opened.";
inline constexpr const char* identityInvalid = "The saved folder identity is invalid. No other Library was opened.";
inline constexpr const char* sharedIdentityInvalid = "The saved shared Library identity is invalid. No other Library was opened.";
inline constexpr const char* stateUnavailable = "Your saved state folder is unavailable. Restore its original location, then retry.";
inline constexpr const char* stateReadOnly = "Your saved state folder is read-only. Restore write access, then retry.";
inline constexpr const char* launcherMissing = "The saved engine launcher is missing. Repair the app connection; your Library location is preserved.";
inline constexpr const char* libraryUnavailable = "Your saved Library folder is unavailable. Restore its location; no empty replacement was opened.";
inline constexpr const char* libraryReadOnly = "Your saved Library is read-only. Restore write access to the original location, then retry.";
} // namespace runtime_connection_messages

inline constexpr int maxRuntimeConnectionBytes = 16384;

// "marrowick-runtime.json" in the folder of the running executable (or of the override below).
juce::File runtimeConnectionFile();

// Makes runtimeConnectionFile() look in `folder` instead of the executable's folder; an empty
// file restores the default. For tests and for tools that act on behalf of the application.
void setExecutableFolderOverride (const juce::File& folder);

// Reads and checks a runtime connection file; every failure is a state of the record.
SavedConnection readSavedConnection (const juce::File& file);
} // namespace marrowick
