#pragma once

#include "lab/LabWorkspaceServices.h"

namespace marrowick::lab
{
// The start-up question whether to restore unsaved changes found in a recovery journal.

// The alert for an entry: title, text and the buttons "Restore", "Discard", "Later".
AlertRequest recoveryPromptFor (const RecoveryEntry& entry);

// Offers the newest journal with changes, if any; the others wait for a later start.
void offerRecovery (LabWorkspaceServices& workspace, WorkspaceReference self);

// The prompt's answer: 1 restore, 2 discard (the journal is deleted on the job thread), anything
// else later. Does nothing once the workspace is gone.
void answerRecoveryPrompt (int result, const WorkspaceReference& workspace, const RecoveryEntry& entry);

// Opens the journal's project with its package, marked unsaved; refuses when the package is gone.
void applyRestoredRecovery (LabWorkspaceServices& workspace, const RecoveryEntry& entry);
} // namespace marrowick::lab
