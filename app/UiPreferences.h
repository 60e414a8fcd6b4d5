#pragma once

#include "visual/Theme.h"

#include <juce_core/juce_core.h>

namespace marrowick
{
inline constexpr const char* uiPreferencesSchema = "marrowick.ui_preferences.v1";

// "ui-preferences.json" in the client state folder; empty when that folder is unknown.
juce::File uiPreferencesFile();

// The saved appearance; light for a missing, unreadable, foreign or malformed file.
visual::Theme readUiPreferences (const juce::File& file);
visual::Theme readUiPreferences();

// The file's text for a theme: the schema and the appearance, multi-line JSON with "\n" endings.
juce::String uiPreferencesText (visual::Theme theme);

// Writes the theme beside the file and moves it over the file in one step (core/AtomicWrite.h); on
// failure the previous file is untouched and no temporary file is left.
juce::Result writeUiPreferences (const juce::File& file, visual::Theme theme);

// The program's write: refused, writing nothing, when the state folder is unknown or, without
// MW_CLIENT_STATE_DIR, when the runtime connection file does not report a fully usable connection.
juce::Result writeUiPreferences (visual::Theme theme);
} // namespace marrowick
