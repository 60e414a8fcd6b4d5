#pragma once

#include "engine/EngineVerification.h"
#include "engine/LauncherReply.h"

#include <chrono>

namespace marrowick
{
namespace engine_start_messages
{
inline constexpr const char* runDir = "Windows local app-data location unavailable.";
inline constexpr const char* stateUnverifiable = "Existing shared engine state cannot be verified. Close audio apps and retry.";
inline constexpr const char* processUnverifiable = "Existing shared engine state cannot be verified.";
inline constexpr const char* otherEngine = "Another shared engine is active. Close audio applications and let it become idle before reconnecting.";
inline constexpr const char* config = "Could not prepare the verified relocated engine settings.";
inline constexpr const char* launchFailed = "Verified ORVEX launcher could not start.";
inline constexpr const char* timeout = "ORVEX launcher stopped waiting.";
inline constexpr const char* discovery = "Unexpected engine discovery location.";
} // namespace engine_start_messages

// Gives a running engine for a verified installation: reuses the engine its discovery record names
// when that is this installation's engine, else starts one through the launcher in a fresh run
// folder and waits for its reply (60 s, or the given deadline; a cancel stops the wait).
EngineStartResult startEngine (const EngineVerification& verification, const juce::String& clientId,
                               const ShouldCancel& cancel);
EngineStartResult startEngine (const EngineVerification& verification, const juce::String& clientId,
                               const ShouldCancel& cancel, std::chrono::milliseconds deadline);

// The discovery file of the engine, below LOCALAPPDATA; empty when that is not an absolute path.
juce::File engineDiscoveryFile();
} // namespace marrowick
