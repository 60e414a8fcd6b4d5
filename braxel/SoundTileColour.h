#pragma once

#include "session/SoundItem.h"

#include <juce_graphics/juce_graphics.h>

namespace marrowick
{
// h = c + 31 h over the code points of the id, starting at 0 and wrapping in 32 bits. Unsigned
// arithmetic gives the wrap; a signed int would overflow, which C++ leaves undefined.
juce::uint32 soundColourHash (const juce::String& artifactId);

// The four tile colours in order: orange, stone, yellow, sky. A result tile (slot 0..3) takes the
// colour of its slot; a Library tile (slot -1) the one at soundColourHash & 3, so a sound keeps its
// colour on every page and in the Library list.
juce::Colour soundTileColour (const juce::String& artifactId, int slot);
} // namespace marrowick
