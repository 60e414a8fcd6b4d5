#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::platform
{
// Creates one new folder inside an existing one. Fails when anything is already at the path, so a
// folder that someone else made at the same moment is never taken for a new, empty one.
[[nodiscard]] juce::Result createNewFolder (const juce::File& folder);
} // namespace marrowick::platform
