#pragma once

#include "lab/LabWorkspaceServices.h"

namespace marrowick::lab
{
// The LAB workspace's steps around the project package, reporting through its status line.

// Before every save: makes sure the project has a package folder, creating one in the LAB root
// on the first save and remembering it as the last project.
bool ensureProjectFolder (LabWorkspaceServices& workspace);

// Writes "lab-state.json" in the LAB root naming the current package.
void rememberLastProject (LabWorkspaceServices& workspace);
// The same file naming that package, for any thread; nothing is written without a LAB root folder.
// A failure gives the sentence the status line shows.
[[nodiscard]] juce::Result writeLabState (const juce::File& root, const juce::File& packageFolder);

// On start: removes, in the background, the pitch/time staging folders that a killed program left
// beside the packages of the LAB root and of the remembered project; reopens the remembered project,
// or starts an untitled one; and posts the recovery check to run afterwards (it does nothing if the
// workspace is gone by then).
void restoreLastProject (LabWorkspaceServices& workspace, WorkspaceReference self);
} // namespace marrowick::lab
