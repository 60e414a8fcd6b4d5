#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::lab
{
// Opens the folder holding the file in the desktop's file browser; false when nothing started.
bool revealFileInBrowser (const juce::File& file);
} // namespace marrowick::lab
