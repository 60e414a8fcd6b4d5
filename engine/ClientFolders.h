#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// The client state folder: MW_CLIENT_STATE_DIR when set (empty unless absolute), else the state
// folder of the runtime connection file when it is valid and available; empty means "write nothing".
juce::File clientStateDirectory();

// The Library folder: "Library" inside the MW_CLIENT_STATE_DIR state folder when that is set, else
// the runtime connection file's Library when valid and available; empty otherwise.
juce::File libraryDirectory();

// Device and inode of a real, unredirected directory as "dddddddd:iiiiiiiiiiiiiiii" (25 characters,
// lower-case hexadecimal), or empty.
juce::String folderIdentity (const juce::File& folder);

// An existing directory (or file) with no symbolic link on the path itself or any folder above it.
bool isUnredirected (const juce::File& path, bool mustBeDirectory);

bool isUsableWorkspaceFolder (const juce::File& folder);
bool isUsableWorkspacePair (const juce::File& stateFolder, const juce::File& libraryFolder);

// The parsed "session.json" of a state folder when it is recognised as a saved session, else void.
juce::var readWorkspaceSession (const juce::File& stateFolder);
} // namespace marrowick
