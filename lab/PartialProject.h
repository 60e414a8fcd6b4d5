#pragma once

#include "model/Project.h"

#include <vector>

namespace marrowick::lab
{
// The part of a project that some clips make: only the tracks holding one of them and on those only
// those clips, the tracks keeping gain, pan, inserts and channel EQ but not mute or solo. Its render
// range runs from the earliest start to the latest end of the clips (none when no id matched).
// `keepMaster` false makes the master neutral (0 dB, no inserts, the default channel EQ), as a
// bounce wants; a selection render keeps it.
Project partialProject (const Project& project, const std::vector<juce::String>& clipIds, bool keepMaster);
} // namespace marrowick::lab
