#pragma once

#include "engine/EngineVerification.h"

#include <juce_core/juce_core.h>

namespace marrowick
{
// The folders where an installation may be, in order (hint, saved launcher, registered launcher,
// default per-user folder), each once. They need not exist.
juce::Array<juce::File> engineFolderCandidates (const juce::File& hint);

// Finds and verifies an installation: MW_LAUNCHER_PATH when set, else the candidates in order.
EngineVerification locateEngine (const ShouldCancel& cancel, bool searchAnyway, const juce::File& hint,
                                 bool letSavedDelete);
} // namespace marrowick
