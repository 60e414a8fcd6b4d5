#pragma once

#include "platform/DurableFiles.h"

#include <juce_core/juce_core.h>

#include <cstddef>

namespace marrowick
{
// Writing a file so that it is never seen half-written: the bytes go into a temporary beside the
// target, named "." + target name + "." + 16 lowercase hex digits + ".qvtmp", are flushed to the
// disk, and the temporary is moved over the target in one write-through step. The target is
// therefore always the old file or the whole new one, and the temporary never outlives a failure.
//
// A program killed half-way leaves its temporary behind. Every write sweeps such leftovers from the
// target's folder first: regular files named exactly by this scheme (for any target) and untouched
// for staleTemporaryAge, so that a write another program has in progress is never taken.
class AtomicWrite
{
public:
    // Picks the temporary's name and sweeps the folder. Nothing is created yet.
    explicit AtomicWrite (const juce::File& target);
    // Removes the temporary unless it was moved over the target.
    ~AtomicWrite();
    AtomicWrite (const AtomicWrite&) = delete;
    AtomicWrite& operator= (const AtomicWrite&) = delete;

    const juce::File& target() const noexcept { return targetFile; }
    // Where the new bytes go; a caller that streams them opens it itself and then calls moveOverTarget.
    const juce::File& temporary() const noexcept { return temporaryFile; }

    // Writes the bytes into the (new) temporary and flushes them. A failure leaves no temporary;
    // its message is the system's reason and failedStage() names the step.
    [[nodiscard]] juce::Result write (const void* data, size_t size);
    platform::WriteStage failedStage() const noexcept { return stage; }

    // Copies `source` into the (new) temporary and flushes it. A failure leaves no temporary.
    [[nodiscard]] bool copyFrom (const juce::File& source);

    // Moves the temporary over the target with write-through (replaceExisting false: an existing
    // target makes it fail). A failure removes the temporary and leaves the target as it was.
    [[nodiscard]] bool moveOverTarget (bool replaceExisting);

    // Removes the temporary now.
    void discard();

private:
    juce::File targetFile, temporaryFile;
    platform::WriteStage stage = platform::WriteStage::open;
    bool moved = false;
};

// The whole write in one call: true when the target now holds exactly these bytes.
[[nodiscard]] bool replaceWithBytes (const juce::File& target, const void* data, size_t size);

// How long a temporary of the scheme must have been left untouched before a sweep deletes it.
inline const juce::RelativeTime staleTemporaryAge = juce::RelativeTime::minutes (15);

// True for a file name of the scheme: ".", a non-empty target name, ".", 16 lowercase hex digits, ".qvtmp".
bool isAtomicWriteTemporaryName (const juce::String& name);

// Deletes the stale temporaries of the scheme in `folder` (what AtomicWrite does before a write).
void sweepStaleTemporaries (const juce::File& folder);
} // namespace marrowick
