#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// The tests by which a repair recognises an existing workspace (a state folder with its Library)
// as the user's own, and proves that a folder takes new files. None changes anything but the
// short-lived probe file.

// Sidecar files examined below a Library's "kept" before the search gives up.
inline constexpr int maxSidecarsExamined = 2048;

// An unredirected folder holding one of the Library's own subfolders ("kept", "sessions",
// "QUORVANE", "ORVEX"), itself unredirected.
bool isRecognisedLibrary (const juce::File& library);

// A usable pair whose state folder holds a recognised saved session and whose Library is exactly
// the state folder's "Library", recognised as a Library.
bool isStandaloneWorkspace (const juce::File& stateFolder, const juce::File& library);

// True when the Library still holds the sound that the state folder's saved session had selected:
// a sidecar below "kept" names it, and the sound beside the sidecar hashes to it.
bool libraryHoldsSelectedSound (const juce::File& stateFolder, const juce::File& library);

// Creates, writes, flushes and removes a probe file with a random name in the folder: true only
// when all of that worked and the probe is gone again.
bool probeFolderWritable (const juce::File& folder);
} // namespace marrowick
