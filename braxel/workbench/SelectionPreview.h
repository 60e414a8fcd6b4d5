#pragma once

#include "braxel/workbench/WorkbenchState.h"

namespace marrowick
{
// The user's choice stands: nothing is pending, or the session has confirmed it.
bool keepsSelection (const juce::String& pendingSelection, const SessionView& view);

// What a new view does to the preview for the selected sound.
struct SelectionPreview
{
    // Load `sound` into the preview (and mark it wanted in the waveform cache).
    bool load = false;
    SoundItem sound;
    // Start it at once: the user's own choice, or the first result of a new generation.
    bool autoplay = false;
    bool clearPending = false;
    bool clearSelectFirstNewResult = false;
};

// The selection step of taking a view. `stored` is the view as the workspace keeps it (with the
// pending choice in place of the session's while the choice is unconfirmed), `keep` the result of
// keepsSelection for the incoming view, `resultIdsAtGenerate` the results GENERATE saw.
SelectionPreview previewForSelection (const SessionView& stored,
                                      WorkbenchMode mode,
                                      bool keep,
                                      const juce::String& pendingSelection,
                                      const PreviewStatus& preview,
                                      bool selectFirstNewResult,
                                      const juce::StringArray& resultIdsAtGenerate);
} // namespace marrowick
