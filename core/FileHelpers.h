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

// Keeps the bytes of `current`, a file this program only ever replaces by a move and never writes
// in place, under the new name `kept` before it is replaced. As the file never changes, a second
// name for it keeps the bytes as well as a copy would: kept becomes a hard link, flushed to the
// disk, when current is a regular file with no other name (another name might be written in place)
// and the file system links the two paths; otherwise it is a safeCopy. Never replaces anything.
bool keepPreviousVersion (const juce::File& current, const juce::File& kept);

enum class VerifiedCopy
{
    placed,      // target now holds the bytes
    notCopied,   // the temporary copy could not be made
    hashDiffers, // the copy's bytes do not hash to the expected content id
    notPlaced    // the copy could not be moved to target (one appeared there, or the move failed)
};

// The step safeCopy is made of, for a caller that knows the content id to expect: copies `source`
// beside `target` (the temporary of AtomicWrite) and moves it there, never replacing a file, only
// once its bytes hash to `expectedHash`. Whatever the outcome, no temporary file is left behind.
VerifiedCopy copyVerified (const juce::File& source, const juce::File& target, const juce::String& expectedHash);

// Places `source` at `target` (named by its content id) as a hard link, or where links are
// impossible as a verified copy made beside it and moved there: true when target exists and has
// the expected content id. An existing target is never replaced.
bool commitContentAddressed (const juce::File& source, const juce::File& target, const juce::String& expectedHash);
} // namespace marrowick
