#pragma once

#include "model/Project.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace marrowick::lab
{
// Where an effect window opens and what its title says.

// 1000 x 680 for the dynamics, 900 x 600 for every other type.
juce::Rectangle<int> effectWindowSize (const juce::String& effectType);

// The remembered bounds of the type, else the size centred on the anchor; moved 28 px right and
// down per other open effect window and kept inside the usable area.
juce::Rectangle<int> placeEffectWindow (std::optional<juce::Rectangle<int>> remembered, juce::Rectangle<int> size,
                                        juce::Rectangle<int> anchor, juce::Rectangle<int> usable, int openWindows);

// "Reverb  -  DRUMS  -  insert 2"; empty when the insert is gone.
juce::String effectWindowTitle (const Project& project, const juce::String& insertId);
} // namespace marrowick::lab
