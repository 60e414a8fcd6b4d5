#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// The text names a place on the user's disk: a drive or network path, a user folder, or on this
// system any absolute path ("/tmp/...", "/mnt/...", "/srv", "~/...") that starts a word.
bool namesLocalPath (const juce::String& text);

// A session error as the status line shows it: a text that names a local path becomes one
// neutral sentence, so no folder or user name reaches the screen; otherwise the engine's words
// "job", "ORVEX" and "workspace" become the user's "generation", "audio engine" and "saved folder".
juce::String prepareErrorText (const juce::String& text);
} // namespace marrowick
