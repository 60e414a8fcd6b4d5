#pragma once

#include "visual/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace marrowick::visual
{
struct ColourIdValue
{
    int colourId;
    juce::Colour colour;
};

// The framework colour ids a look-and-feel takes from the palette, with their colours.
std::vector<ColourIdValue> paletteColourIds (const Palette& palette);

// Sets every id of paletteColourIds (current palette) on the look-and-feel.
void applyPaletteToColourIds (juce::LookAndFeel& lookAndFeel);

// The component colour ids whose explicitly set colours follow a theme switch.
const std::vector<int>& remappedColourIds();

// `colour` moved from the old palette to the new one: the first of paper, ink, muted, hair, surface,
// popup, stone, alert whose old value matches it (alphas ignored) gives its new value with the
// colour's own alpha; a colour that matches no role stays as it is.
juce::Colour remapColour (juce::Colour colour, const Palette& oldPalette, const Palette& newPalette);

// Remaps the explicitly set colours of the component and all its descendants, and re-colours the
// existing text and placeholder of every text editor among them.
void remapComponentColours (juce::Component& component, const Palette& oldPalette, const Palette& newPalette);

// Re-applies each text editor's text colour to its existing text and its placeholder in `muted`.
void refreshTextEditorColours (juce::Component& component);
} // namespace marrowick::visual
