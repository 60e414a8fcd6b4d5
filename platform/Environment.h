#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::platform
{
// Fills the Windows folder variables the program reads when they are unset: LOCALAPPDATA from
// XDG_DATA_HOME, else ~/.local/share; USERPROFILE from HOME. Call once at start, before any thread.
void applyEnvironmentDefaults();

// The variable's value, or empty when it is unset.
juce::String environmentValue (const char* name);
} // namespace marrowick::platform
