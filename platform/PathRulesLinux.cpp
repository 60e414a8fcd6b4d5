/*
 * Compares and tests paths purely as text, without asking the file system.
 */
#include "platform/PathRules.h"

namespace marrowick::platform
{
bool isAbsolutePathText (const juce::String& path)
{
    return path.startsWithChar ('/');
}

bool pathsEqual (const juce::File& a, const juce::File& b)
{
    return a.getFullPathName() == b.getFullPathName();
}

bool isPathInside (const juce::File& inner, const juce::File& outer)
{
    const auto outerPath = outer.getFullPathName();
    const auto innerPath = inner.getFullPathName();
    if (outerPath.isEmpty() || innerPath.length() <= outerPath.length())
        return false;
    // The closing slash keeps /a/bc from counting as inside /a/b; the root already ends in one.
    const auto prefix = outerPath.endsWithChar ('/') ? outerPath : outerPath + "/";
    return innerPath.startsWith (prefix);
}

int refusedPathLength()
{
    return 0;
}

bool isPathTooLong (const juce::File& path)
{
    const int limit = refusedPathLength();
    // A limit of 0 means none, so no path is too long here.
    return limit > 0 && path.getFullPathName().length() >= limit;
}
} // namespace marrowick::platform
