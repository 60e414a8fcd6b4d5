#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::platform
{
// A text that names one directory independently of its path, so that a moved or replaced folder
// is noticed: the volume as 8 lower-case hex digits, ":", then the 64-bit file index as 16
// (25 characters). Empty when the path is not a directory itself (a link to one gives empty) or
// cannot be read. The caller decides whether the path may pass through links.
juce::String directoryIdentity (const juce::File& folder);
} // namespace marrowick::platform
