#pragma once

#include "braxel/workbench/GenerationFlow.h"
#include "braxel/workbench/WorkbenchState.h"

namespace marrowick
{
// What the workspace does to switch modes, decided by `setWorkspaceMode`; the drafts are kept in
// the flow itself.
struct ModeSwitch
{
    bool changed = false;
    // Entering LAB stops the preview; leaving it stops LAB playback. Either takes the focus away.
    bool stopPreview = false;
    bool stopLabPlayback = false;
    bool dropFocus = false;
    // Stop and rewind the preview, clear its key and the tiles' playing marks.
    bool unloadPreview = false;
    // Then load this Library sound paused from its start (its id becomes the key and the preview
    // no longer shows a source); empty for none.
    juce::String loadSoundId;
    juce::File loadSoundFile;
    WorkbenchCommands commands;
};

// Switches `mode` to `to`. Leaving PLAY or BRAXEL keeps the composer in that
// mode's draft and entering one loads its draft (once the drafts are loaded); leaving LAB with a
// LAB sound in the preview, or leaving BRAXEL with its source in the preview, puts the selected
// Library sound there instead, paused, or empties the preview. After a switch the workspace hides
// the volume slider, refreshes, lays out and places its pop-ups again. Selecting the current mode
// does nothing at all.
ModeSwitch setWorkspaceMode (GenerationFlow& flow, WorkbenchMode& mode, WorkbenchMode to, const SessionView& view,
                           const PreviewStatus& preview, bool sessionExists);

// The mode at start: PLAY on a first run or with the quick start pending, else BRAXEL.
WorkbenchMode initialMode (const QuickStartFlags& flags);
} // namespace marrowick
