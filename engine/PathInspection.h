#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// What the engine-setup checks need to know of one path, read without opening it (through the
// platform's path attributes).
struct PathInfo
{
    bool exists = false;      // the status could be read
    bool missing = false;     // nothing is there (only when not following links)
    bool isLink = false;      // the path itself is a symbolic link (only when not following links)
    bool isRegular = false;
    bool isDirectory = false;
    juce::int64 size = 0;
};

// The status of the path itself (followLinks false) or of what it points to (true).
PathInfo inspectPath (const juce::File& path, bool followLinks);

// True when neither `path` nor any folder above it is a link or unreadable, walking up to the root,
// or only up to (and not including) `stopBefore` when that is given; false when the walk passes the
// root without meeting `stopBefore`.
bool hasNoLinkOnTheWayUp (const juce::File& path, const juce::File& stopBefore = {});

// Appends a non-empty path to a list of places unless the list already names it.
void addPathOnce (juce::Array<juce::File>& list, const juce::File& path);
} // namespace marrowick
