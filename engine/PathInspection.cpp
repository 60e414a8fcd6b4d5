/*
 * Copies a path's platform attributes into a PathInfo and, when a stopping folder is given,
 * applies that look to each step of a walk towards the root.
 */
#include "engine/PathInspection.h"

#include "platform/PathAttributes.h"
#include "platform/PathRules.h"

namespace marrowick
{
PathInfo inspectPath (const juce::File& path, bool followLinks)
{
    PathInfo info;
    if (path.getFullPathName().isEmpty())
        return info;
    const auto target = followLinks ? platform::finalPath (path) : path;
    // A target that cannot be resolved leaves every flag false, `missing` included, so callers
    // must not read a false `missing` as present.
    if (target == juce::File())
        return info;
    const auto attributes = platform::readAttributes (target);
    info.exists = attributes.readable;
    info.missing = attributes.missing;
    info.isLink = attributes.isReparsePoint;
    info.isRegular = attributes.isRegularFile;
    info.isDirectory = attributes.isDirectory;
    info.size = attributes.size;
    return info;
}

bool hasNoLinkOnTheWayUp (const juce::File& path, const juce::File& stopBefore)
{
    if (stopBefore == juce::File())
        return ! platform::passesThroughReparsePoint (path);
    // The path itself is checked first. With /a/b/c and stopBefore /a, the walk checks /a/b/c and
    // /a/b, then returns true without looking at /a.
    for (auto current = path;;)
    {
        const auto info = inspectPath (current, false);
        if (! info.exists || info.isLink)
            return false;
        const auto parent = current.getParentDirectory();
        if (parent == stopBefore)
            return true;
        // The root is its own parent; without this test the loop would not end.
        if (parent == current)
            return false;
        current = parent;
    }
}

void addPathOnce (juce::Array<juce::File>& list, const juce::File& path)
{
    if (path == juce::File())
        return;
    for (const auto& existing : list)
        if (platform::pathsEqual (existing, path))
            return;
    list.add (path);
}
} // namespace marrowick
