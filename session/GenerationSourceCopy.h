#pragma once

#include "session/GenerationSource.h"

namespace marrowick
{
// The private copy of a source's exact bytes: "sources/<sha256>.wav" in the client state folder.
juce::File privateSourceCopyFile (const juce::File& clientStateFolder, const juce::String& sha256);

// Reuses a private copy that verifies against its name, else writes the bytes whole (a temporary
// file beside it, moved over it). The two messages name a folder failure and a write failure.
bool ensurePrivateSourceCopy (const juce::File& clientStateFolder,
                              const juce::String& sha256,
                              const juce::MemoryBlock& bytes,
                              const char* folderFailure,
                              const char* saveFailure,
                              juce::File& copy,
                              juce::String& message);
} // namespace marrowick
