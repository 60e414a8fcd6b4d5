#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <set>
#include <string>

namespace qvtest
{
// Everything below a folder, links not followed: each relative path with "dir", "link:<target>" or,
// for a file, its SHA-256 (or only its size and time when contents are not hashed).
using FolderSnapshot = std::map<std::string, std::string>;

FolderSnapshot snapshotFolder (const juce::File& root, bool hashContents = true);

// What differs between two snapshots: "+path" added, "-path" removed, "~path" changed.
std::set<std::string> snapshotChanges (const FolderSnapshot& before, const FolderSnapshot& after);
} // namespace qvtest
