#pragma once

#include "model/Project.h"

namespace marrowick::lab
{
// A clip's pitch/time settings as one text, by which a view notices that they changed: "none"
// without settings, else semitones, cents, ratio (6 decimals), explicit length (-1 when none),
// source tempo (6 decimals), follow tempo, bypass and reverse (0 or 1), joined by "|".
juce::String pitchTimeSettingsKey (const Clip& clip);
} // namespace marrowick::lab
