#pragma once

#include "lab/WorkspaceLayout.h"

namespace marrowick::lab
{
// What the LAB page's view switches (EDIT / MIX, the Channel Inspector, the lower panel's tabs)
// store and say. Plain values: the page applies them to its children.

// The view mode as the project's view state keeps it: "edit" or "mix".
juce::String viewModeName (LabViewMode mode);

// The status line after switching: MIX explains the mixer and how to leave it; EDIT clears it.
juce::String viewModeStatus (LabViewMode mode);

// The status line after showing or hiding the inspector: empty when hidden.
juce::String inspectorStatus (bool visible);

// The lower tab asked for: the tab the page can show now, and the name stored with the project,
// which is always the tab asked for, so that a project saved on PITCH / TIME opens there once the
// page can show it.
struct LowerTabChoice
{
    LowerTab shown = LowerTab::clip;
    juce::String storedName;
};
LowerTabChoice lowerTabChoice (LowerTab wanted);
} // namespace marrowick::lab
