#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// The characters an id handed out by the engine (a job or lease id) may hold, so that it can go
// into a request path or a saved file as it was given: ASCII letters, digits, '_' and '-'. Empty
// text passes; each use adds its own rule on length.
bool holdsOnlyIdCharacters (const juce::String& text);
} // namespace marrowick
