#pragma once

#include "braxel/workbench/WorkbenchState.h"

namespace marrowick
{
// The installation counts as new when both folders are named and hold no earlier work: no saved
// session in the state folder, and in the LAB root no LAB state, no recovery journal directly in
// "recovery" and no project folder. A folder that does not exist counts as empty. File work: call
// it away from the message thread.
bool isFirstRun (const juce::File& stateFolder, const juce::File& labRoot);

// "quick-start-v1.txt" in the state folder; none when the state folder is not named.
juce::File quickStartMarkerFile (const juce::File& stateFolder);

// The marker's flags: exactly "pending" or "completed" once trimmed; anything else, a missing or
// an unreadable file sets neither.
void readQuickStartMarker (const juce::File& marker, QuickStartFlags& flags);

// Replaces the marker with "pending" or "completed" and CR LF, creating its folder; false when it
// could not be written (which changes no flag).
bool writeQuickStartMarker (const juce::File& marker, const juce::String& word);

// The first view that reports the session restored: it is a first run when that view installed
// the first-run recipe or the marker is pending. With the recipe, usable storage, a session and
// the quick start not completed, the quick start becomes pending; true when the marker should
// then be written "pending".
bool takeFirstRestoredView (QuickStartFlags& flags, const SessionView& view, bool sessionExists);

// The card's browse action: completed; pending and requested cleared. True when the marker
// should then be written "completed" (session present, storage usable, a marker path).
bool markQuickStartCompleted (QuickStartFlags& flags, const SessionView& view, bool sessionExists, const juce::File& marker);
} // namespace marrowick
