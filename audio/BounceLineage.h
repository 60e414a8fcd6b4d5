#pragma once

#include "model/Project.h"

#include <juce_core/juce_core.h>

namespace marrowick::lab
{
// What a render says of its origin when it travels on (into the Library, to the sound engine):
// the lineage of a project copy, the description of an insert chain, and the file-safe name.

// A JSON array of strings, one per insert in chain order: the effect type id, followed by
// " (bypassed)" for a bypassed insert.
juce::var describeInsertChain (const std::vector<InsertSlot>& inserts);

// The "lab_bounce" lineage object: the project's id and revision and one source per clip of every
// audible track (not muted; soloed when any track is) whose asset record exists, in project order.
juce::var buildBounceLineage (const Project& project);

// ASCII letters, digits and "-" kept, every other character one "_", runs of "_" made one, "_"
// trimmed from both ends, at most 80 characters; "lab_bounce" when nothing is left.
juce::String sanitiseBounceName (const juce::String& text);
} // namespace marrowick::lab
