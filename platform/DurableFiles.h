#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <limits>

namespace marrowick::platform
{
// File operations that survive a crash or power loss at any moment: each either happened and is on
// the disk, or did not happen. Every failed operation answers the system's sentence for its error.

// Moves `source` to `target` with write-through: the source's data is flushed first, the move is
// one rename, and the folders are flushed afterwards. With replaceExisting false an existing target
// makes the move fail (the target exists) and nothing changes.
[[nodiscard]] juce::Result moveFileWriteThrough (const juce::File& source, const juce::File& target, bool replaceExisting);

enum class LinkOutcome
{
    linked,  // target is a hard link to source
    copied,  // links were impossible here (other volume, no link support); target is a new copy
    failed   // nothing was created
};

// Creates `target` as a hard link to `source`, or, where the file system cannot link, as a copy.
// Never replaces an existing target.
LinkOutcome linkOrCopyFile (const juce::File& source, const juce::File& target);

// Copies `source`, a regular file of at most maximumBytes, into a new file `target` (failing when
// target exists) and flushes it. A failed copy removes what it created.
[[nodiscard]] juce::Result copyToNewFile (const juce::File& source, const juce::File& target,
                                          juce::int64 maximumBytes = std::numeric_limits<juce::int64>::max());

enum class WriteStage
{
    open,   // the file could not be created
    write,  // the bytes could not be written
    flush   // the bytes did not reach the disk
};

// How a flushed write ended: on failure, the stage that failed and the system's sentence.
struct [[nodiscard]] FlushedWrite
{
    juce::Result result = juce::Result::ok();
    WriteStage failedStage = WriteStage::open;

    bool wasOk() const { return result.wasOk(); }
    explicit operator bool() const { return result.wasOk(); }
};

// Writes the bytes into `file`, creating it (failing when it exists if mustBeNew, else truncating
// it) and flushing it to the disk before answering success. A failed write removes a file it
// created and names the stage that failed.
FlushedWrite writeFileFlushed (const juce::File& file, const void* data, size_t size, bool mustBeNew);

// Reads the whole file, refusing one larger than maximumBytes.
[[nodiscard]] juce::Result readWholeFile (const juce::File& file, juce::MemoryBlock& bytes, juce::int64 maximumBytes);

// Flushes a file's data (or a folder's entries) to the disk.
[[nodiscard]] juce::Result flushToDisk (const juce::File& fileOrFolder);
} // namespace marrowick::platform
