#pragma once

#include "engine/EngineFileChecks.h"

#include <juce_core/juce_core.h>

namespace marrowick
{
// The outcome of verifying one ORVEX installation folder. Successful exactly when `launcherFile` is
// set and `message` is empty.
struct EngineVerification
{
    juce::File launcherFile;
    bool verified = false;
    juce::File engineFolder;
    juce::File selectedFolder;
    juce::File sharedLibraryRoot;
    juce::String message;
    juce::String relocatedConfig;

    bool isSuccessful() const { return launcherFile != juce::File() && message.isEmpty(); }
};

namespace engine_verification_messages
{
inline constexpr const char* noFolder = "No ORVEX folder selected.";
inline constexpr const char* notReal = "ORVEX folder is missing, inaccessible or redirected. Choose the real installation folder.";
inline constexpr const char* protectedFiles = "ORVEX protected files are missing, changed or could not be verified.";
inline constexpr const char* notX64 = "ORVEX is not the approved Windows x64 build.";
inline constexpr const char* settings = "ORVEX saved engine settings or shared Library cannot be verified. Restore the original shared Library or repair the matching package.";
inline constexpr const char* models = "ORVEX model files are missing or changed. Repair the matching engine package.";
inline constexpr const char* runtime = "ORVEX runtime integrity failed. Repair the matching engine package.";
inline constexpr const char* cancelled = "ORVEX verification cancelled.";
inline constexpr const char* notFound = "ORVEX was not found or could not be verified. Locate the installed ORVEX Engine & Models folder.";
} // namespace engine_verification_messages

// Verifies an installation folder step by step; the first failed step gives its message.
EngineVerification verifyEngineFolder (const juce::File& folder, const ShouldCancel& cancel, bool mayDeleteCaches);

// The model files of "assets" are exactly those of the manifest, which is the built-in one.
bool verifyModelAssets (const juce::File& installation, const ShouldCancel& cancel);
// The same against a given manifest digest and entry count.
bool verifyModelAssets (const juce::File& installation, const ShouldCancel& cancel,
                        const juce::String& expectedManifestSha256, int expectedEntries);
} // namespace marrowick
