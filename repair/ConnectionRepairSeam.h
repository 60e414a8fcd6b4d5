#pragma once

// The engine layer's connection repair, as the tool calls it. This build's engine layer does not
// contain it yet, so these declarations stand in for the engine's own header: the fingerprint is
// computed here and every repair is refused. Once the engine provides them, this header and its
// source go and the tool includes the engine's header instead.

#include "engine/EngineVerification.h"
#include "engine/RuntimeConnection.h"

#include <juce_core/juce_core.h>

namespace marrowick
{
struct RepairOutcome
{
    bool succeeded = false;
    juce::String message;
};

// "missing" when the file is known to be absent, "sha256:" and the file's digest when it is a plain,
// readable file of at most 1 MiB with no link on its way, else empty.
juce::String connectionFingerprint (const juce::File& file);

RepairOutcome repairRuntimeConnection (const juce::File& runtimeFile, const RepairRequest& request,
                                       const EngineVerification& verification);

// False while the repair above refuses every request.
bool connectionRepairAvailable();
} // namespace marrowick
