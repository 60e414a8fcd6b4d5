#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::lab::timeline
{
// The drag description texts: a prefix followed at once by an id or a path.
extern const juce::String clipDragPrefix;      // "lab-clip:"
extern const juce::String fileDragPrefix;      // "lab-file:"
extern const juce::String artifactDragPrefix;  // "lab-artifact:"
extern const juce::String stemDragPrefix;      // "lab-stem:"
extern const juce::String libraryDragPrefix;   // "mw-artifact:"
// How a dropped engine result is passed on inside the LAB.
extern const juce::String artifactItemPrefix;  // "artifact:"

// What the timeline accepts of a drag description: "lab-file:" gives the path, "lab-artifact:" gives
// "artifact:" + id; anything else (other kinds, other letter case) gives an empty text.
juce::String itemReference (const juce::String& description);
// The artifact id of an item reference "artifact:" + id (exact prefix); empty for a path.
juce::String artifactIdOfItem (const juce::String& item);
// A file list from the system is accepted only whole: not empty, every name ending in ".wav" in
// any letter case.
bool isWavFileList (const juce::StringArray& files);
} // namespace marrowick::lab::timeline
