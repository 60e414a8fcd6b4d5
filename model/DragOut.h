#pragma once

#include "core/Outcome.h"

#include <juce_core/juce_core.h>

namespace marrowick::lab
{
// Sounds dragged out of the program are staged as plain WAV files with readable names in one
// "Drag Out" folder beside the LAB folder. Staged files are never deleted: another application may
// still read them, and a later drag of the same sound reuses them.

// The child "Drag Out" of the LAB root's parent folder, or empty when there is no LAB root.
juce::File dragOutFolder();

// A file name stem from a title: legal for the file system, trimmed, at most 90 characters,
// "Marrowick sound" when nothing is left.
juce::String safeSoundName (const juce::String& title);

// The staged copy of `source` named after the title, reusing an identical file already staged, or
// the sentence that says why there is none.
Outcome<juce::File> stageDragOut (const juce::File& source, const juce::String& title);
} // namespace marrowick::lab
