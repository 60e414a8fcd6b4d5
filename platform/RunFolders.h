#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::platform
{
// Creates a new folder under the temporary folder (TMPDIR, else /tmp) named prefix + a random
// suffix, exclusively and private to this user (mode 0700). Empty when it could not be made.
juce::File createRunFolder (const juce::String& prefix);
} // namespace marrowick::platform
