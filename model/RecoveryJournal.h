#pragma once

#include "model/Project.h"
#include "model/RecoveryEntry.h"

#include <vector>

namespace marrowick::lab
{
// A copy of a project's unsaved state with the path of its package, one per project, in
// "<LAB root>/recovery/<projectId>.json", so a crash or forced stop loses no edit.

[[nodiscard]] juce::Result writeRecoveryJournal (const juce::File& root, const Project& project,
                                                 const juce::String& packageFolder);

void deleteRecoveryJournal (const juce::File& root, const juce::String& projectId);

// The journals that hold changes their package's saved project does not have, newest first.
std::vector<RecoveryEntry> scanRecoveryJournals (const juce::File& root);
} // namespace marrowick::lab
