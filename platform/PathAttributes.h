#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace marrowick::platform
{
// What the file system says about one path itself, without following a link at its end.
struct PathAttributes
{
    bool readable = false;        // the attributes could be read (the path exists)
    bool missing = false;         // not readable because nothing is there (no such file or folder)
    bool isDirectory = false;
    bool isRegularFile = false;
    bool isReparsePoint = false;  // a symbolic link; mount points are not counted
    std::int64_t size = 0;        // bytes, for a regular file
    std::int64_t linkCount = 0;   // names the file has (hard links), for a regular file
};

PathAttributes readAttributes (const juce::File& path);

// True when this user may write the existing path (a file's bytes, a folder's entries), as the
// system's access check says.
bool hasWriteAccess (const juce::File& path);

// True when the path or any folder above it is a link, or when the attributes of one of them
// cannot be read: such a path may lead somewhere other than it names.
bool passesThroughReparsePoint (const juce::File& path);

// True for a regular file (its link followed) that this user may run.
bool isExecutableFile (const juce::File& path);

// The path with every link and "." / ".." resolved, or an empty File when it does not resolve.
juce::File finalPath (const juce::File& path);
} // namespace marrowick::platform
