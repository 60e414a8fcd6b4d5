#pragma once

#include "session/GenerationHost.h"
#include "session/SavedSession.h"
#include "session/SoundItem.h"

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
    bool unreadable = false;  // a corrupt file stays where it is
};

// Reads the saved session and prepares it for use after a start: an interrupted job becomes lost
// with its results to recover, the saved selection is rebuilt from its record (stored in the
// metadata map) and the sources are verified again.
[[nodiscard]] SessionRestore restoreSavedSession (const juce::File& clientStateFolder, bool unsafe, ArtifactMetadata& metadata);
} // namespace marrowick
