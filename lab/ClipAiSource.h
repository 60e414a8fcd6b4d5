#pragma once

#include "model/Project.h"

namespace marrowick::lab
{
// The project that renders one clip alone for an AI run: a copy of the project with one track (a
// copy of the clip's track holding only a copy of the clip at frame 0), that track and the master
// neutral (0 dB, centre, no mute or solo, no inserts, the default channel EQ) and no render range.
// The clip keeps its own gain, fades and pitch/time. Without such a clip, a project without tracks.
Project clipSourceProject (const Project& project, const juce::String& clipId);

// "<folder>/ai-sources/<safe track name>_r<revision>.wav", with "_2", "_3"... before ".wav"
// until the name is free.
juce::File clipSourceTarget (const juce::File& projectFolder, const juce::String& trackName, int64_t revision);
} // namespace marrowick::lab
