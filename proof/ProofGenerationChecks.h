#pragma once

#include "lab/LabWorkspace.h"

namespace marrowick
{
// The readability audit's first step: an OSKEN insert on the project's first track, its effect
// window closed, for the appearance captures' effect editor; the insert's id, empty without a track.
juce::String addOskenInsert (lab::LabWorkspace& lab);
} // namespace marrowick
