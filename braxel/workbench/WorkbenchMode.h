#pragma once

#include "session/SessionView.h"

#include <optional>

namespace marrowick
{
// The four workspace modes the main window switches between; the numbers are those the
// navigation buttons and the saved state use.
enum class WorkbenchMode
{
    play = 0,
    braxel = 1,
    library = 2,
    lab = 3
};

// A restart is pending, or the saved-state check found the saved folders or the engine unusable:
// no generation or options command may go out.
inline bool storageBlocked (const SessionView& view) { return savedStateBlocked (view.connection); }

// The generation runs for the surface of this mode ("braxel" in BRAXEL, "play" in PLAY).
bool isJobSurfaceOf (const SessionView& view, WorkbenchMode mode);

// The selected sound: the BRAXEL result or Library item whose id is the view's selected id.
std::optional<SoundItem> selectedSound (const SessionView& view);

// The sound's audio is in the local cache.
bool isOnDisk (const SoundItem& sound);

// The trimmed prompt may be sent: 1 to 1000 characters.
bool isSendablePrompt (const juce::String& prompt);
} // namespace marrowick
