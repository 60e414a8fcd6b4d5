#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::standin
{
// The lines of a settings text that carry something: each trimmed, blank lines and '#' comments left out.
juce::StringArray settingsLines (const juce::String& text);
} // namespace marrowick::standin
