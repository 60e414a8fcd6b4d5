#pragma once

#include "engine/GenerationHost.h"
#include "engine/SavedSession.h"
#include "engine/SoundItem.h"

#include <optional>

namespace marrowick
{
// What the restore on start gives the session to apply to its state.
struct SessionRestore
{
    SavedSession session;     // drafts, job record (an interrupted job marked lost), sources re-verified
    juce::String statusLine;
    juce::String message;     // the user message and the start-up notice
    std::optional<SoundItem> selectedItem; // the saved selection, to append to the Library items when
                                           // kept, else to the BRAXEL results
    bool firstRunRecipe = false;           // the first-run PLAY recipe was installed: save in 500 ms
};

// Reads the saved session and prepares it for use after a start. firstRun: the workspace reported a
// first run; savedConnectionUnchanged: the saved connection still holds.
SessionRestore restoreSavedSession (const juce::File& clientStateFolder,
                                    bool unsafe,
                                    bool& unreadable,
                                    bool firstRun,
                                    bool savedConnectionUnchanged,
                                    ArtifactMetadata& metadata);
} // namespace marrowick
