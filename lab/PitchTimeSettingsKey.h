#pragma once

#include "model/Project.h"

namespace marrowick::lab
{
// A text that changes whenever a clip's pitch/time settings do, so the pitch/time panel can tell
// that the clip it shows was changed elsewhere (undo, the clip menu, a fit): "none" without
// settings, else "semitones|cents|ratio|target frames|source BPM|follow|bypass|reverse", the
// ratio and the tempo with 6 decimals, a missing target as -1 and the flags as 0 or 1.
juce::String pitchTimeSettingsKey (const Clip& clip);
} // namespace marrowick::lab
