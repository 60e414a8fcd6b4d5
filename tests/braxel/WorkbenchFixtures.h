#pragma once

#include "braxel/workbench/WorkbenchState.h"

namespace qvtest
{
// A session view of a restored session whose saved state checked out and whose engine is ready.
marrowick::SessionView readyView();

// readyView with the first `count` of the librarySound set in its Library.
marrowick::SessionView readyViewWithLibrary (int count);

// A sound of the given id (the id is repeated to 64 characters); on disk when `local`.
marrowick::SoundItem sound (const juce::String& id, bool local = true, bool kept = false);

// Library sound i of a varied set: titles that show the display-name rules, classes, creation
// dates in December 2026, lengths growing with i, every third stereo; not on disk.
marrowick::SoundItem librarySound (int i);

// The sounds' titles in their order.
juce::StringArray titlesOf (const std::vector<marrowick::SoundItem>& sounds);

// A verified source of the given length.
marrowick::GenerationSource sourceOf (double durationSec, const juce::String& modelId = {});

// The workspace's own state once the drafts are loaded, in the given mode, with a sendable prompt.
marrowick::WorkbenchState loadedState (marrowick::WorkbenchMode mode, const juce::String& operation = "text");
} // namespace qvtest
