#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::platform
{
// How this system's paths are written and compared.

// An absolute path: it starts with "/".
bool isAbsolutePathText (const juce::String& path);

// Whether two paths name the same place by text: compared exactly, as the file system does.
bool pathsEqual (const juce::File& a, const juce::File& b);

// Whether `inner` lies inside `outer` (at any depth) by path.
bool isPathInside (const juce::File& inner, const juce::File& outer);

// The full-path length (in characters) from which the system's file services refuse a path, or 0
// when there is no such limit. On Windows the project's own files must stay below 259 characters;
// this system has no such limit.
int refusedPathLength();

// True when the system refuses a path this long.
bool isPathTooLong (const juce::File& path);
} // namespace marrowick::platform
