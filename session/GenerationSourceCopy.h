#pragma once

#include "session/GenerationSource.h"
#include "core/Outcome.h"

namespace marrowick
{
// The private copy of a source's exact bytes: "sources/<sha256>.wav" in the client state folder.
juce::File privateSourceCopyFile (const juce::File& clientStateFolder, const juce::String& sha256);

// Reuses a private copy that verifies against its name, else writes the bytes whole (a temporary
// file beside it, moved over it), and gives the copy. The two sentences name a folder failure and a
// write failure.
Outcome<juce::File> ensurePrivateSourceCopy (const juce::File& clientStateFolder,
                                             const juce::String& sha256,
                                             const juce::MemoryBlock& bytes,
                                             const char* folderFailure,
                                             const char* saveFailure);
} // namespace marrowick
