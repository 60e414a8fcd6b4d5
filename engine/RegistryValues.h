#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace marrowick
{
// A value of the read-only registry (platform/Registry) as text: a string as it is, a number as
// its decimal text. Nothing when the file, the key or the value is missing, when the value is of
// another kind, or when the file is not a JSON object (it is read with the strict reader, so a
// hostile file cannot exhaust the stack). Keys and value names do not depend on letter case, and
// a trailing backslash of the key is ignored.
std::optional<juce::String> readRegistryText (const juce::String& key, const juce::String& valueName);
} // namespace marrowick
