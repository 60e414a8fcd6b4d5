#pragma once

#include "session/EngineHttpClient.h"

namespace marrowick
{
// A connection failure as the session keeps it: an upper-case code and the sentence the user sees.
struct EngineFailure
{
    juce::String code;
    juce::String message;

    bool operator== (const EngineFailure&) const = default;
};

// The code of an engine error reply ("error"."code"), or empty when the body carries none.
juce::String engineErrorCode (const EngineReply& reply);

// The sentence for an engine reply; codes compare exactly, upper case.
juce::String engineFailureMessage (const EngineReply& reply);

// A failed launch: known launcher codes are kept, any other becomes "ENGINE_START_FAILED".
EngineFailure launchFailure (const juce::String& launcherCode, const juce::String& launcherMessage);

// A health reply with "status" "error": the engine's error object judged as a 503 reply.
EngineFailure healthModelFailure (const juce::var& errorObject);

// Fixed sentences of the session's own failures.
namespace failureText
{
inline constexpr const char* engineLost = "Engine stopped or instance changed. Connect to recover without resubmitting.";
inline constexpr const char* leaseProtocol = "The protected engine returned an incompatible session lease.";
inline constexpr const char* leaseInvalid = "Engine returned an invalid lease.";
inline constexpr const char* verificationCancelled = "ORVEX verification cancelled. Reconnect to retry.";
inline constexpr const char* savedStateRefused = "Restore the original saved state and retry.";
} // namespace failureText
} // namespace marrowick
