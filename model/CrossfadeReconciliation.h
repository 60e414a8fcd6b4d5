#pragma once

#include "model/Project.h"

namespace marrowick::lab
{

// Keeps crossfade fades equal to the overlaps of `after`: new pairs get their curve, changed pairs
// their new length, and pairs that came apart lose fades that still had the old length.
void reconcileCrossfades (const Project& before, Project& after);

// The last step of every structural edit: reconciles the work copy with the project, validates it
// and only then moves it into the project. On failure the error is `ownSentence` when one is
// given, else the validator's sentence, and the project is untouched.
[[nodiscard]] juce::Result commitWorkCopy (Project& project, Project& work, const char* ownSentence);

} // namespace marrowick::lab
