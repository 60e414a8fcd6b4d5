#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::platform
{
// Proves that a folder takes new files: creates `folder/name` as a new file only (failing when
// it exists), writes one byte, flushes, closes and removes it. True only when every step worked
// and the file is gone again.
bool writeProbeFile (const juce::File& folder, const juce::String& name);
} // namespace marrowick::platform
