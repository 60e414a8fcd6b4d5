#pragma once

#include "engine/EngineFileChecks.h"
#include "engine/RuntimeFileList.h"
#include "core/Verdict.h"

#include <juce_core/juce_core.h>

namespace marrowick
{
namespace runtime_integrity_messages
{
inline constexpr const char* requireRecovery = "ORVEX generated Python caches require recovery. Reconnect in QUORVANE after closing other audio apps.";
inline constexpr const char* lockUnavailable = "ORVEX cache recovery could not acquire the engine startup lock.";
inline constexpr const char* needRecovery = "ORVEX generated caches need recovery. Close audio applications using this engine, let ORVEX become idle, then Retry.";
inline constexpr const char* recoveryIncomplete = "ORVEX cache recovery could not finish safely. Let the engine become idle and retry.";
} // namespace runtime_integrity_messages

// Proves that the runtime files of an installation are exactly those of the engine package this
// client was built for. Generated Python caches fail the check; when `mayDeleteCaches` is set they
// are deleted under the engine start-up lock while no engine process of the installation runs, and
// the check runs again. Only the cache cases fail with a sentence; a cancel or a plain mismatch
// fails without one, for the caller to word.
Verdict verifyRuntimeIntegrity (const juce::File& installation, const ShouldCancel& cancel, bool mayDeleteCaches);

// The same check against given expectations instead of the built-in ones.
Verdict verifyRuntimeIntegrity (const juce::File& installation, const ShouldCancel& cancel, bool mayDeleteCaches,
                                int expectedFileCount, const juce::String& expectedListDigest);

// False when a launcher or Python process whose image lies in the installation may be running.
bool isEngineIdle (const juce::File& installation);
} // namespace marrowick
