#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::platform
{
// Lists the names in one folder (without "." and ".."), in the order the system returns them;
// fails with the reason when the folder cannot be opened or read to its end (unlike the
// framework's iterator, which ends silently on an error).
[[nodiscard]] juce::Result listFolderEntries (const juce::File& folder, juce::StringArray& names);
} // namespace marrowick::platform
