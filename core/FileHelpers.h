#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// The rules for touching files that hold user work: never replaced in place but written beside
// the target and moved over it with write-through; a copy is kept only after its hash matched;
// a file known by its content id is placed by hard link or copy and then verified.

// Moves `temporary` over `target` (both in one folder) with write-through. With replaceExisting
// false an existing target makes it fail. On false the temporary file is left where it was.
bool replaceFile (const juce::File& temporary, const juce::File& target, bool replaceExisting);

// Copies `source` to the new file `target`, never overwriting anything, and keeps the copy only
// when its hash equals the source's.
bool safeCopy (const juce::File& source, const juce::File& target);

// Places `source` at `target` (named by its content id): true when target exists and has the
// expected content id. An existing target is never replaced.
bool commitContentAddressed (const juce::File& source, const juce::File& target, const juce::String& expectedHash);
} // namespace marrowick
