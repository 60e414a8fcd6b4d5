#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::platform
{
// Takes the absolute folder variables the program reads (HOME, XDG_DATA_HOME, XDG_CONFIG_HOME,
// XDG_RUNTIME_DIR, LOCALAPPDATA, USERPROFILE) to their real paths, links resolved in the part that
// exists, and fills the Windows folder variables when they are unset: LOCALAPPDATA from
// XDG_DATA_HOME, else ~/.local/share; USERPROFILE from HOME. Call once at start, before any thread.
void applyEnvironmentDefaults();

// The variable's value, or empty when it is unset.
juce::String environmentValue (const char* name);
} // namespace marrowick::platform
